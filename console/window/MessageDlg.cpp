/*
 * Every box is built by Show from one request: its title, text, type, button flags and default.
 * Show first passes the request to the hook if one is set, and otherwise shows a QMessageBox. That
 * box gets the icon for the type and one button per set flag, added in the order Yes, No, OK,
 * Cancel. The clicked standard button is mapped back through the same table to a modal result.
 * MessageDlg takes its title from the type, MessageDlgTitled takes the caller's title, and
 * SetMessageDlgHook replaces the single hook kept for the whole process.
 */
#include "console/window/MessageDlg.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A function-local static, so the hook is created on its first use and shared by every call.
std::function<TModalResult(const TMessageRequest&)>& Hook() {
  static std::function<TModalResult(const TMessageRequest&)> hook;
  return hook;
}

QString StandardTitle(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
      return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
      return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
      return QStringLiteral("Confirmation");
    case TMsgDlgType::mtCustom:
      break;
  }
  // An mtCustom box has no title.
  return {};
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonMap {
  TMsgDlgBtn button;
  QMessageBox::StandardButton qt;
  TModalResult result;
};
// Each row links a flag, the Qt button and the result. The row order sets the order in which
// buttons are added, and the same table maps clicks back.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
};

TModalResult Show(QWidget* parent, const TMessageRequest& r) {
  if (Hook()) return Hook()(r);
  QMessageBox box(IconOf(r.type), r.title, r.text, QMessageBox::NoButton, parent);
  for (const ButtonMap& b : kButtons) {
    if (!(r.buttons & b.button)) continue;
    QPushButton* pb = box.addButton(b.qt);
    // With the default mrNone, no row matches, so Qt picks the default button itself.
    if (b.result == r.defaultButton) box.setDefaultButton(pb);
  }
  box.exec();
  // When no button was clicked, standardButton gives NoButton, which matches no row, so control
  // falls to the rules below.
  const auto clicked = box.standardButton(box.clickedButton());
  for (const ButtonMap& b : kButtons)
    if (b.qt == clicked) return b.result;
  // Closed with Escape or the title bar: as Windows does, Cancel or No, else the only button.
  if (r.buttons & mbCancel) return mrCancel;
  // For example, Yes|No closed with Escape gives mrNo, and OK alone gives mrOk.
  if (r.buttons & mbNo) return mrNo;
  return mrOk;
}

}  // namespace

TModalResult MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, int buttons,
                        TModalResult defaultButton) {
  return Show(parent, {StandardTitle(type), text, type, buttons, defaultButton});
}

TModalResult MessageDlgTitled(QWidget* parent, const QString& title, const QString& text, TMsgDlgType type,
                              int buttons, TModalResult defaultButton) {
  return Show(parent, {title, text, type, buttons, defaultButton});
}

void SetMessageDlgHook(std::function<TModalResult(const TMessageRequest&)> hook) {
  Hook() = std::move(hook);
}
