/*
 * Caps an editor at four characters and lets its validator accept only hex digits, in either case.
 */
#include "console/window/controls/PiCodeEdit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int kPiDigits = 4;

}  // namespace

void LimitToPiCode(QLineEdit* edit) {
  edit->setMaxLength(kPiDigits);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), edit));
}
