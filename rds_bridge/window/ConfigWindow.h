#pragma once
// TfrmConfig, "Setup": the bridge's configuration window, with the pages "Setup", "Raw text
// importer", "Word Filter" and "UECP (beta)" (its tab shown only when the settings file enables
// it). The main window fills it with a copy of the settings, shows it modally and takes the edited
// copy back on OK (TForm1::Configuration1Click); the "Connect" button and the serial port number act on the
// live port at once, through the connection and the port setter the main window hands it, and the
// status lamp follows that port's state.
//
// Filling blocks the controls' signals, so it changes nothing live. Every control shows the value
// in force: one beyond its own limits (a time none of its items stands for, a number outside its
// range or finer than its steps, a text longer than it takes) is shown with the limits widened for
// it, until the operator changes that control, which puts them back. A control the operator has
// not changed since gives back the value it was filled with, so such a value stays as stored.
#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

#include "rds_bridge/core/ConfigValues.h"
#include "rds_bridge/core/WordFilter.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TMycomm;
class TRadioGroup;
class TStatusLamp;
class TWordFilterPage;

class TfrmConfig : public QDialog {
  Q_OBJECT
 public:
  // FormCreate. `connection` is the encoder port that the connection controls act on; `setPort`
  // moves it to another serial port number and says whether it is open there. Both belong to
  // the main window (`parent`), which outlives this window.
  TfrmConfig(QWidget* parent, TMycomm& connection, std::function<bool(int portNumber)> setPort);

  // Filling: the word filter's rows and every setting's control, with no handler running.
  void Fill(const TWordFilterList& filter, const TBridgeSettings& settings);
  // The settings to take back: the filled ones, with those of the controls the operator changed.
  TBridgeSettings Values() const;
  // The word filter's rows in their shown order.
  TWordFilterList WordFilterRows() const;
  // Why the OK button's save of word_filter.txt did not go through; empty when it did.
  const QString& WordFilterNotSaved() const { return wordFilterNotSaved_; }
  // The "UECP (beta)" tab.
  void SetUecpPageVisible(bool visible);

  // Handlers.
  void setJobTime(int seconds);
  void rgCommModeClick();
  void btTestConnClick();
  void seSerialPortChange();
  void onSocketChange(QObject* sender, int oldState, int newState);
  void cbUnidirectionalClick();
  void edArtistIDChange();
  void AdvGlowButton3Click();
  void AdvGlowButton1Click();

  // Pages and buttons.
  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePager11;
  QWidget* AdvOfficePager12;
  TWordFilterPage* AdvOfficePage1;
  QWidget* pgUecpConfig;
  QPushButton* AdvGlowButton1;
  QPushButton* AdvGlowButton2;

  // "Setup"
  QGroupBox* gbRTplus;
  QLineEdit* edPrefix;
  QLineEdit* edSeparator;
  QLineEdit* edSuffix;
  QGroupBox* gbPsn;
  QSpinBox* seScrollSpeed;
  QSpinBox* seWordSpeed;
  QSpinBox* seRepDelay;
  QSpinBox* seBlankDuration;
  QCheckBox* cbRestartPsn;
  QLineEdit* edPSNPrefix;
  QLineEdit* edPSNSeparator;
  QLineEdit* edPSNSuffix;
  QCheckBox* cbSyncstart;
  QGroupBox* gbTA;
  QSpinBox* seMaxTaDuration;
  QLineEdit* edTATrigger;
  QCheckBox* cbHideTrafficTitle;
  QGroupBox* gbCT;
  QComboBox* cbOffsetsign;
  QDoubleSpinBox* seOffset;
  QCheckBox* cbCapitalize;
  QCheckBox* cbShowLog;
  QSpinBox* seSerialPort;
  TStatusLamp* SStatus;
  QCheckBox* cbCenterPSN;
  QCheckBox* cbScheduler;
  QComboBox* cbRtDuration;
  TRadioGroup* rgCommMode;
  QLineEdit* edIp;
  QSpinBox* seIpPort;
  QPushButton* btTestConn;
  QCheckBox* cbCopyRdsFile;
  QLineEdit* edId;
  QCheckBox* cbSaveLog;
  QCheckBox* cbUnidirectional;

  // "Raw text importer"
  QLineEdit* edRawSeparators;
  QSpinBox* seTitleItem;
  QSpinBox* seArtistItem;
  QLineEdit* edTitleID;
  QLineEdit* edArtistID;
  QCheckBox* cbMustArtistAndTitle;
  QPlainTextEdit* Memo1;
  QPlainTextEdit* advMemo1;
  QLineEdit* edTitle;
  QLineEdit* edArtist;
  QPushButton* AdvGlowButton3;

  // "UECP (beta)"
  QLineEdit* edUECP_IdleString;
  QCheckBox* cbUseUECP;
  QCheckBox* cbNativeProtocol;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  // One control and the value it edits: how filling shows it and how it is taken back.
  struct Binding {
    QWidget* control;
    std::function<void(const TBridgeSettings&)> show;
    std::function<void(TBridgeSettings&)> take;
  };

  void CreateSetupPage();
  void CreateRawTextPage();
  void CreateUecpPage();
  void Bind(QWidget* control, std::function<void(const TBridgeSettings&)> show,
            std::function<void(TBridgeSettings&)> take);
  void Bind(QCheckBox* box, bool TBridgeSettings::*field);
  void Bind(QGroupBox* box, bool TBridgeSettings::*field);
  void Bind(QSpinBox* box, int TBridgeSettings::*field);
  void Bind(QLineEdit* edit, QString TBridgeSettings::*field);
  // An 8-bit setting: shown through the code page, taken back through it.
  void Bind(QLineEdit* edit, QByteArray TBridgeSettings::*field);
  // The operator changed the control: it gives its own value from now on, within its own limits.
  void Touch(QWidget* control);
  // A value shown beyond the control's own limits widens them until the control is touched.
  void ShowNumber(QSpinBox* box, int value);
  void ShowNumber(QDoubleSpinBox* box, float value);
  void ShowText(QLineEdit* edit, const QString& text);
  void ShowWidened(QWidget* control, std::function<void()> ownLimits);
  bool Touched(QWidget* control) const { return touched_.contains(control); }
  // The controls whose enabling depends on others (inside a group box that disables its
  // contents while unticked).
  void UpdateEnabling();
  void SetLamp(bool connected);

  TMycomm& connection_;
  const std::function<bool(int portNumber)> setPort_;
  std::vector<Binding> bindings_;
  QSet<QWidget*> touched_;
  // Controls showing a value beyond their own limits, and how to put those back.
  QHash<QWidget*, std::function<void()>> widened_;
  TBridgeSettings filled_;
  QFormLayout* connectionRows_ = nullptr;
  QString wordFilterNotSaved_;
};
