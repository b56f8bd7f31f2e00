/*
 * Installs a validator owned by the line edit: any character other than a digit or a dot makes the
 * text Invalid and is refused; other text is Acceptable only when DottedIpv4 accepts it, else
 * Intermediate.
 */
#include "console/window/controls/Ipv4Edit.h"

#include <QLineEdit>
#include <QValidator>

#include "console/core/processor/SetupEditors.h"

namespace {

class Ipv4Validator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return Invalid;
    return DottedIpv4(input) ? Acceptable : Intermediate;
  }
};

}  // namespace

void LimitToIpv4(QLineEdit* edit) {
  edit->setValidator(new Ipv4Validator(edit));
}
