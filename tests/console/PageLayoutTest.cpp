// The console's pages read whole in the window as it opens, with the fonts of a Debian desktop:
// for each model kind, on every page and tab, every shown caption, button, group title, tab, list
// entry and value fits its control, no control is squeezed below its minimum size, none leaves
// its parent and no two neighbours overlap. Where the screen holds them, the pages show whole
// without scrolling; on a screen whose free area is 1024x560, the window stays within that area
// and every control can be scrolled into view. A window that grows for its pages stays on the
// screen. The mouse wheel scrolls a page past the value controls the operator has not given the
// focus and changes only the one that has it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include "console/core/meters/ScaleMarks.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestScreens.h"
#include "tests/common/WheelEvents.h"
#include "tests/console/DeviceFixture.h"
#include "tests/console/MeterAnswers.h"
#include "tests/sim/SimDeviceData.h"

namespace {

// The width a text takes on screen: its widest line, without the '&' that marks a shortcut and
// without the blanks at its end.
int TextWidth(const QFontMetrics& fm, QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace()) --end;
    widest = std::max(widest, fm.horizontalAdvance(line.left(end)));
  }
  return widest;
}

// Where the text of `label` stands in the label's parent, as its alignment places it.
QRect TextRect(const QLabel* label) {
  const QFontMetrics fm = label->fontMetrics();
  const QSize size(TextWidth(fm, label->text()), fm.height());
  return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, label->contentsRect())
      .translated(label->pos());
}

// The room a line edit gives its text: inside its frame and text margins, 2 pixels each side,
// and a pixel for the cursor.
int LineEditRoom(const QLineEdit* e) {
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.rect = e->rect();
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  const QRect r =
      e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
  return r.width() - 2 * 2 - 1;
}

// Every text a spin box may show: its bounds and its value, with prefix and suffix.
QStringList SpinTexts(const QAbstractSpinBox* s) {
  QStringList texts{s->text()};
  if (const auto* real = qobject_cast<const QDoubleSpinBox*>(s)) {
    for (double v : {real->minimum(), real->maximum()})
      texts << real->prefix() + real->textFromValue(v) + real->suffix();
  } else if (const auto* whole = qobject_cast<const QSpinBox*>(s)) {
    for (int v : {whole->minimum(), whole->maximum()})
      texts << whole->prefix() + QString::number(v) + whole->suffix();
  }
  return texts;
}

// The controls the walk looks into; the others are leaves.
bool IsContainer(const QWidget* w) {
  return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
         !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSpinBox*>(w) &&
         !qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractItemView*>(w) &&
         !qobject_cast<const QTabBar*>(w);
}

// Lets the layouts' requests climb from the tab shown up to the window, and the window grow: a
// round of posted events and window events at each step.
void Settle() {
  for (int round = 0; round < 50; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

bool Shown(const QWidget* w) {
  return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// Collects what is wrong with the controls shown in a window, each as "where: name: fault".
class LayoutFaults {
 public:
  explicit LayoutFaults(QString where) : where_(std::move(where)) {}

  void Walk(const QWidget* container) {
    QList<const QWidget*> children;
    for (const QObject* o : container->children())
      if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && Shown(w)) children << w;
    // A tab widget's tab bar and pages overlap by the style's design.
    if (!qobject_cast<const QTabWidget*>(container)) {
      for (qsizetype i = 0; i < children.size(); ++i)
        for (qsizetype j = i + 1; j < children.size(); ++j)
          if (children[i]->geometry().intersects(children[j]->geometry()))
            Add(children[i], QStringLiteral("overlaps ") + Name(children[j]));
    }
    for (const QWidget* w : children) {
      Check(w);
      if (IsContainer(w)) Walk(w);
    }
  }

  // The texts of the labels side by side in `row` stand at least a blank apart.
  void Apart(const QWidget* row) {
    QList<const QLabel*> labels;
    for (const QLabel* l : row->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly))
      if (Shown(l) && !l->text().isEmpty()) labels << l;
    std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
      const int gap = TextRect(labels[i + 1]).left() - TextRect(labels[i]).right() - 1;
      if (gap < labels[i]->fontMetrics().horizontalAdvance(QLatin1Char(' ')))
        Add(labels[i], QStringLiteral("\"%1\" runs into \"%2\", %3 pixels apart")
                           .arg(labels[i]->text(), labels[i + 1]->text())
                           .arg(gap));
    }
  }

  const QStringList& List() const { return faults_; }
  // The controls at fault, each as "where: name".
  const QSet<QString>& Controls() const { return controls_; }

 private:
  static QString Name(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return QStringLiteral("label \"%1\"").arg(l->text());
    return QString::fromLatin1(w->metaObject()->className());
  }

  void Add(const QWidget* w, const QString& fault) {
    const QString control = where_ + QStringLiteral(": ") + Name(w);
    faults_ << control + QStringLiteral(": ") + fault;
    controls_.insert(control);
  }

  // The widest of `texts` fits in `room` pixels.
  void Fits(const QWidget* w, const QStringList& texts, int room) {
    int widest = 0;
    QString text;
    for (const QString& t : texts)
      if (const int width = TextWidth(w->fontMetrics(), t); width > widest) widest = width, text = t;
    if (widest > room)
      Add(w, QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(text).arg(widest).arg(room));
  }

  // The scroll area that scrolls `w`, if any.
  static const QScrollArea* ScrolledBy(const QWidget* w) {
    const auto* area = qobject_cast<const QScrollArea*>(w->parentWidget()->parentWidget());
    return area && area->widget() == w ? area : nullptr;
  }

  void Check(const QWidget* w) {
    const QSize least = w->minimumSizeHint();
    if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
      Add(w, QStringLiteral("%1x%2 is below its least size %3x%4")
                 .arg(w->width())
                 .arg(w->height())
                 .arg(least.width())
                 .arg(least.height()));
    if (const QScrollArea* area = ScrolledBy(w)) {
      // Beyond the area's view, as far as its scroll bars reach.
      const QScrollBar* across = area->horizontalScrollBar();
      const QScrollBar* down = area->verticalScrollBar();
      const QSize reach = area->viewport()->size() + QSize(across->isVisible() ? across->maximum() : 0,
                                                           down->isVisible() ? down->maximum() : 0);
      if (w->width() > reach.width() || w->height() > reach.height())
        Add(w, QStringLiteral("%1x%2 cannot be scrolled into a view of %3x%4")
                   .arg(w->width())
                   .arg(w->height())
                   .arg(area->viewport()->width())
                   .arg(area->viewport()->height()));
    } else if (!w->parentWidget()->rect().contains(w->geometry())) {
      Add(w, QStringLiteral("lies outside %1").arg(Name(w->parentWidget())));
    }
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();

    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty()) return;
      const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
      Fits(w, {label->text()}, room.width());
      if (room.height() < fm.height()) Add(w, QStringLiteral("text higher than the label"));
    } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(box);
      opt.text = box->text();
      Fits(w, {box->text()}, style->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).width());
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(button);
      opt.text = button->text();
      Fits(w, {button->text()}, style->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      QStyleOptionGroupBox opt;
      opt.initFrom(group);
      opt.text = group->title();
      opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
      if (!group->rect().contains(title)) Add(w, QStringLiteral("title \"%1\" cut").arg(group->title()));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.editable = combo->isEditable();
      opt.frame = combo->hasFrame();
      const QRect field =
          style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
      QStringList entries;
      for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
      Fits(w, entries, field.width() - 2);
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
      const int room = LineEditRoom(spin->findChild<QLineEdit*>());
      Fits(w, SpinTexts(spin), room);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
      Fits(w, {edit->text()}, LineEditRoom(edit));
    } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
      QStringList entries;
      for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        entries << item->text();
        if (list->visualItemRect(item).height() < fm.height())
          Add(w, QStringLiteral("entry %1 lower than its text").arg(i));
      }
      Fits(w, entries, list->viewport()->width());
    } else if (const auto* scale = qobject_cast<const TVgl_Scale*>(w)) {
      // The value labels beside the ticks.
      QStringList labels;
      const TScaleRange range{scale->Min(), scale->Max(), scale->StepValue(), scale->YOffset(), false};
      for (const TScaleMark& mark : ScaleMarks(range, scale->height()).Labelled) labels << mark.Text;
      Fits(w, labels, scale->width() - scale->TickSize() - scale->ValueSpace());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
      const int padding = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
      for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i)) continue;
        const QRect tab = tabs->tabRect(i);
        if (!tabs->rect().contains(tab)) Add(w, QStringLiteral("tab \"%1\" cut").arg(tabs->tabText(i)));
        Fits(w, {tabs->tabText(i)}, tab.width() - padding);
      }
    }
  }

  QString where_;
  QStringList faults_;
  QSet<QString> controls_;
};

class PageLayoutTest : public DeviceFixture {
 protected:
  // The window's position in init.ini that opens it on the small screen, where its pages scroll.
  static QByteArray OnTheSmallScreen() {
    const QRect free = testscreens::Small()->availableGeometry();
    return QStringLiteral("H=%1\r\nV=%2\r\n").arg(free.x() + 10).arg(free.y() + 10).toLatin1();
  }

  // Reads each model kind, with the window at the position `windowPos` of init.ini (where it
  // opens when empty) and its font at `pointSize` (0: as designed), shows the meters' widest texts
  // and calls `check` on every page the model shows and every tab of the page control on it, with
  // where that is.
  void ForEveryPageOfEveryModel(const QByteArray& windowPos, int pointSize,
                                const std::function<void(TForm1&, const QString&)>& check) {
    struct Case {
      const char* name;
      simdata::InfoRecord model;
    };
    simdata::InfoRecord presetModel = simdata::PresetProcessor();
    presetModel.features = 0x41;  // with stereo coder
    simdata::InfoRecord stereoCoder = simdata::CoderOnly();
    stereoCoder.features = 0xC1;
    const Case cases[] = {
        {"preset model", presetModel},
        {"MPX changeover", simdata::ChangeoverMpx()},
        {"delay changeover", simdata::ChangeoverDelay()},
        {"RDS coder with stereo coder", stereoCoder},
        {"RDS coder", simdata::CoderOnly()},
    };
    // The widest texts the meters show: over-deviation, a received PI; the hardware bypass
    // warning in limiter mode, then the clip-level mode's captions.
    QByteArray mpxLevels(8, '\0');
    mpxLevels[1] = static_cast<char>(0xB0), mpxLevels[2] = 0x04;  // RDS 12.00 kHz
    mpxLevels[3] = static_cast<char>(0xB0), mpxLevels[4] = 0x04;  // pilot 12.00 kHz
    mpxLevels[5] = static_cast<char>(0xD2), mpxLevels[6] = 0x04;  // MPX 123.4 kHz
    QByteArray pi(11, '\0');
    pi[0] = static_cast<char>(0xBC), pi[1] = static_cast<char>(0xD2);
    MeterBytes limiterMode = TellingMeters();
    MeterBytes clipLevelMode = limiterMode;
    clipLevelMode.status |= 0x80;

    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (!windowPos.isEmpty()) WriteIni("[WindowPos]\r\n" + windowPos);
      TForm1& f = ReadModel(c.model);
      // The console's font as a Debian desktop resolves it.
      ASSERT_EQ(QFontInfo(f.font()).family(), QStringLiteral("DejaVu Sans"));
      if (pointSize) {
        QFont font = f.font();
        font.setPointSize(pointSize);
        f.setFont(font);
      }
      f.procTimer->stop();
      f.Decode(PollAnswer(itMpxLevels, mpxLevels));
      f.Decode(PollAnswer(itReceivedPi, pi));
      for (const MeterBytes& meters : {limiterMode, clipLevelMode}) {
        f.Decode(PollAnswer(itMeters, meters.Bytes()));
        for (int p = 0; p < f.pcRDS->count(); ++p) {
          if (!f.pcRDS->isTabVisible(p)) continue;
          f.pcRDS->setCurrentIndex(p);
          const QList<QTabWidget*> inner = f.pcRDS->widget(p)->findChildren<QTabWidget*>();
          QTabWidget* tabs = inner.isEmpty() ? nullptr : inner.first();
          for (int t = 0; t < (tabs ? tabs->count() : 1); ++t) {
            QString where = QLatin1String(c.name) + QStringLiteral(", ") + f.pcRDS->tabText(p);
            if (tabs) {
              if (!tabs->isTabVisible(t)) continue;
              tabs->setCurrentIndex(t);
              where += QStringLiteral(", ") + tabs->tabText(t);
            }
            Settle();
            check(f, where);
          }
        }
      }
      form_.reset();
      device.Wire().Disconnect();
    }
  }
};

TEST_F(PageLayoutTest, EveryPageOfEveryModelReadsWhole) {
  QScreen* large = testscreens::Large();
  ASSERT_TRUE(large);
  QStringList faults;
  QSet<QString> controls;
  ForEveryPageOfEveryModel({}, 0, [&](TForm1& f, const QString& where) {
    LayoutFaults page(where);
    page.Walk(&f);
    faults << page.List();
    controls += page.Controls();
    // The screen holds the window: the pages show whole, as they always did, without scrolling.
    EXPECT_EQ(f.screen(), large);
    const auto* area = qobject_cast<QScrollArea*>(f.centralWidget());
    ASSERT_TRUE(area);
    if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
      faults << where + QStringLiteral(": the pages scroll");
    EXPECT_EQ(area->widget(), f.pcRDS);
    EXPECT_EQ(f.pcRDS->size(), area->viewport()->size());
  });
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << controls.size() << " controls at fault:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
}

// The least free area the window must serve: the window opens within it, every control reads
// whole there and can be scrolled into view, the menu bar and the status bar stay in the window.
TEST_F(PageLayoutTest, OnASmallScreenTheWindowStaysWithinItAndEveryControlIsReachable) {
  QScreen* small = testscreens::Small();
  ASSERT_TRUE(small);
  const QRect free = small->availableGeometry();
  ASSERT_EQ(free.size(), QSize(1024, 560));
  QStringList faults;
  QSet<QString> controls;
  bool scrolled = false;
  ForEveryPageOfEveryModel(
      OnTheSmallScreen(), 0, [&](TForm1& f, const QString& where) {
        EXPECT_EQ(f.screen(), small) << where.toStdString();
        EXPECT_TRUE(free.contains(f.frameGeometry()))
            << where.toStdString() << ": " << f.frameGeometry().x() << "," << f.frameGeometry().y() << " "
            << f.frameGeometry().width() << "x" << f.frameGeometry().height();
        LayoutFaults page(where);
        page.Walk(&f);
        faults << page.List();
        controls += page.Controls();
        const auto* area = qobject_cast<QScrollArea*>(f.centralWidget());
        ASSERT_TRUE(area);
        scrolled = scrolled || area->verticalScrollBar()->isVisible();
      });
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << controls.size() << " controls at fault:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
  // Some page is higher than that screen: the test saw the pages scroll.
  EXPECT_TRUE(scrolled);
}

// As an operator met it: on the small screen the MPX changeover model's "AUDIO Input-Output" tab
// scrolls, and the operator turns the wheel to reach the controls below. Over 'Analog In Level'
// and 'Audio Input' the wheel scrolls the page and leaves the settings that the next Update would
// write; once the operator has given one of them the focus (a click, Tab), the wheel changes it.
TEST_F(PageLayoutTest, TheWheelScrollsThePagePastUnfocusedValueControlsAndChangesAFocusedOne) {
  WriteIni("[WindowPos]\r\n" + OnTheSmallScreen());
  TForm1& f = ReadModel(simdata::ChangeoverMpx());
  TSystemSetupPage& setup = *f.pgAudioProcessor->Setup;
  f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
  f.pgAudioProcessor->pcProcessor->setCurrentWidget(setup.pgProgAudioIO);
  Settle();
  const auto* area = qobject_cast<QScrollArea*>(f.centralWidget());
  ASSERT_TRUE(area);
  QScrollBar* down = area->verticalScrollBar();
  ASSERT_TRUE(down->isVisible());
  setup.seAnalogInputLevel->setValue(-1.0);
  setup.cbAudioInput->setCurrentIndex(setup.cbAudioInput->findText(QStringLiteral("Network")));
  ASSERT_EQ(setup.cbAudioInput->currentText(), QStringLiteral("Network"));

  for (QWidget* control : std::initializer_list<QWidget*>{setup.seAnalogInputLevel, setup.cbAudioInput}) {
    SCOPED_TRACE(control->objectName().toStdString());
    down->setValue(0);
    const std::string before = testwheel::ValueOf(control).toStdString();
    ASSERT_TRUE(testwheel::TurnOver(control, -1));
    EXPECT_EQ(testwheel::ValueOf(control).toStdString(), before);
    EXPECT_FALSE(control->hasFocus());
    EXPECT_GT(down->value(), 0);
  }
  EXPECT_EQ(setup.seAnalogInputLevel->text().toStdString(), "-1.0");
  EXPECT_EQ(setup.cbAudioInput->currentText().toStdString(), "Network");

  down->setValue(0);
  QTest::mouseClick(setup.seAnalogInputLevel->findChild<QLineEdit*>(), Qt::LeftButton);
  ASSERT_TRUE(setup.seAnalogInputLevel->hasFocus());
  ASSERT_TRUE(testwheel::TurnOver(setup.seAnalogInputLevel, -1));
  EXPECT_EQ(setup.seAnalogInputLevel->text().toStdString(), "-1.1");
  setup.cbAudioInput->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(testwheel::TurnOver(setup.cbAudioInput, -1));
  EXPECT_EQ(setup.cbAudioInput->currentText().toStdString(), "MPX Input");
  EXPECT_EQ(down->value(), 0);
}

// Every value control of every page and tab of every model kind, where the pages scroll.
TEST_F(PageLayoutTest, OnEveryPageTheWheelChangesNoValueControlWithoutTheFocus) {
  testwheel::TWheelCheck check;
  ForEveryPageOfEveryModel(OnTheSmallScreen(), 0, [&](TForm1& f, const QString& where) {
    testwheel::CheckUnfocusedWheel(&f, where, check);
  });
  check.faults.removeDuplicates();
  EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join(QLatin1Char('\n')).toStdString();
  // The walk reached the pages' spin and combo boxes (270, each page seen in both modes of the
  // meters).
  EXPECT_GT(check.controls, 200);
}

// A desktop whose fonts are enlarged without Qt's scaling (QT_FONT_DPI 120 and 144 on a 96 dpi
// screen draws the window's 8-point font as 10 and 12 points of 96 dpi; the scales keep their
// pixel font): the level meters' and the MPX decoder's captions and values read whole, none over
// another, the decoder's heads and values each a blank clear of the next; the preset list's
// entries are as high as their names.
TEST_F(PageLayoutTest, TheMetersAndThePresetListReadWholeInEnlargedFonts) {
  QStringList faults;
  QSet<QString> controls;
  for (const int pointSize : {10, 12}) {
    ForEveryPageOfEveryModel({}, pointSize, [&](TForm1& f, const QString& page) {
      const QString where = page + QStringLiteral(", %1 points").arg(pointSize);
      TProcessorPage& processor = *f.pgAudioProcessor;
      for (const QWidget* panel :
           {static_cast<QWidget*>(processor.gbLevels), static_cast<QWidget*>(processor.gbMpxLevels),
            static_cast<QWidget*>(processor.pgProcPresets)}) {
        if (!Shown(panel)) continue;
        LayoutFaults checked(where);
        checked.Walk(panel);
        if (panel == processor.gbMpxLevels) {
          checked.Apart(processor.pnl_mpxlabels);
          checked.Apart(processor.pnl_mpxvalues);
        }
        faults << checked.List();
        controls += checked.Controls();
      }
    });
  }
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << controls.size() << " controls at fault:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PageLayoutTest, AWindowThatGrowsForTheMpxDecoderMovesBackOntoTheScreen) {
  TForm1& f = ReadModel(simdata::ChangeoverMpx());
  const QRect free = f.screen()->availableGeometry();
  // Standing on the bottom of the screen's free area.
  f.move(f.x(), free.bottom() + 1 - f.frameGeometry().height());
  Settle();
  const QRect before = f.frameGeometry();
  ASSERT_EQ(before.bottom(), free.bottom());

  // The processor page with the decoder's meters needs more height than the designed window.
  f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
  Settle();
  const QRect after = f.frameGeometry();
  EXPECT_GT(after.height(), before.height());
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_LT(after.top(), before.top());
  EXPECT_TRUE(after.bottom() <= free.bottom() || after.top() == free.top())
      << after.top() << " " << after.bottom();
}

}  // namespace
