#pragma once
// The console's modal message boxes and Yes/No questions. Every dialog the console shows goes
// through MessageDlg, so that tests can answer it without a modal loop (SetMessageDlgHook).
#include <QString>
#include <functional>

class QWidget;

enum class TMsgDlgType : int {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4
};

// Buttons, combinable.
enum TMsgDlgBtn : int { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };

// What a dialog returns.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageRequest {
  QString title;
  QString text;
  TMsgDlgType type;
  int buttons;
  TModalResult defaultButton;
};

// Shows a modal message box titled by its type ("Warning", "Error", "Information",
// "Confirmation"); MessageDlgTitled takes the title (empty for none). The result is the button
// pressed; closing the box otherwise counts as Cancel, else No, else OK.
TModalResult MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, int buttons,
                        TModalResult defaultButton = mrNone);
TModalResult MessageDlgTitled(QWidget* parent, const QString& title, const QString& text, TMsgDlgType type,
                              int buttons, TModalResult defaultButton = mrNone);

// Tests: answer every dialog through `hook` instead of showing it; an empty function restores
// the real dialogs.
void SetMessageDlgHook(std::function<TModalResult(const TMessageRequest&)> hook);
