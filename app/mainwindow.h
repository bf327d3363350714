#pragma once

#include "advice/topics.h"
#include "panels/entrychecks.h"
#include "panels/textvalue.h"
#include "params/inputs.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QSet>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenuBar;
class QPlainTextEdit;

namespace ostrevan {

class CropBox;
struct ParameterPanel;

// The main window object. Its own frame stays empty: the menu bar, the sponsor line, the panels
// and the result area are built directly in the master window; this object holds references to
// them and carries every handler as an operation. (A class with a non-ASCII name cannot carry
// Q_OBJECT, so everything is connected with lambdas.)
class 主界面 : public QFrame {
  public:
    // today is the local calendar's date, now the moment of the start (by which the temporary
    // files of killed saves are judged) and dir the directory of the backup file, the working
    // directory; tests pass the day, moment and directory they need. The working directory is
    // addressed as ".": its absolute name, decoded as UTF-8, would name no directory when the
    // name is not valid UTF-8 (a folder copied from a GBK system).
    explicit 主界面(QMainWindow* master, QDate today = QDate::currentDate(),
                    const QDir& dir = QDir(),
                    const QDateTime& now = QDateTime::currentDateTimeUtc());

    void create_widgets();

    // The named operations of the menu entries and the buttons, each named as its caption (help and
    // about as helptext and about). A click runs its entry's or button's operation, found by
    // operationOf() below; each shows its topic (runTopic).
    void 生长发育时期();
    void 营养特点();
    void helptext();
    void about();

    // Topic buttons, row by row.
    void 选地整地();
    void 品种选择();
    void 轮作模式();
    void 种植规格();
    void 种子用量();
    void 种子处理();
    void 播种技术();
    void 施肥技术();
    void 除草技术();
    void 生长调控();
    void 水分管理();
    void 病虫防治();
    void 及时收获();
    void 茎叶利用();

    void rotatingcrop();
    void 备份();

    // The entry checks under their names, valuetest and what each tests (both variety entries
    // share valuetest种植品种): each answers valid (true) or empties the tested value and moves the
    // focus into its entry. Leaving an entry or a change by the program runs its check through
    // checks (EntryChecks, from the input table), not through these; they forward to the same
    // EntryChecks::check, for a caller that runs one check by its name, as the operations' test
    // does to prove that each name tests the input it says.
    bool valuetestArea();
    bool valuetestN();
    bool valuetestP();
    bool valuetestK();
    bool valuetestCa();
    bool valuetestOM();
    bool valuetestpH();
    bool valuetest播种日期();
    bool valuetest种植品种();

    // Shows what the topic's rule answers for the input it reads; saves where the topic does.
    void runTopic(Topic topic);

    // The text value of a saved input.
    TextValue& valueOf(Input input);

    QMainWindow* master;
    QMenuBar* mainmenubar = nullptr;
    QLabel* fund_label = nullptr;
    QGroupBox* field_frame = nullptr;
    QGroupBox* planting_frame = nullptr;
    QGroupBox* function_frame = nullptr;
    QPlainTextEdit* textResult = nullptr;

    QLabel* field_area_label = nullptr;
    QLabel* labelN = nullptr;
    QLabel* labelP = nullptr;
    QLabel* labelK = nullptr;
    QLabel* LabelCa = nullptr;
    QLabel* labelOM = nullptr;
    QLabel* labelpH = nullptr;
    QLineEdit* field_area = nullptr;
    QLineEdit* N = nullptr;
    QLineEdit* P = nullptr;
    QLineEdit* K = nullptr;
    QLineEdit* Ca = nullptr;
    QLineEdit* OM = nullptr;
    QLineEdit* pH = nullptr;

    QLabel* 播种日期_label = nullptr;
    QLabel* label花生品种 = nullptr;
    QLabel* label轮作作物 = nullptr;
    QLabel* label生育天数 = nullptr;
    QLineEdit* 播种日期 = nullptr;
    QLineEdit* 花生品种 = nullptr;
    CropBox* 轮作作物 = nullptr;
    QLineEdit* 生育天数 = nullptr;
    QLineEdit* label轮作品种 = nullptr;
    QLineEdit* 轮作品种 = nullptr;

    TextValue field_areaV, NV, PV, KV, CaV, OMV, pHV;
    TextValue 播种日期V, 花生品种V, 轮作作物V, 生育天数V, label轮作品种V, 轮作品种V;

    EntryChecks checks;

  private:
    void createMenu();
    void createSponsorLine();
    void createFieldPanel();
    void createPlantingPanel();
    void createButtonPanel();
    // Runs the named operation of a topic's button or menu entry, clicked.
    void runClicked(Topic topic);
    void createResultArea();
    void bindInputs(const ParameterPanel& panel);
    void attachChecks();
    void restoreInputs();
    // The start-up date steps: the default sowing date where there is none, the growth days.
    void applyDateSteps();
    void countGrowthDays();
    // Today on the local calendar: the day the start was given, moved on by the days that have
    // passed since.
    QDate today() const;
    void setRotationCaption();
    void answer(const TopicAnswer& topic, bool saves);
    // The fields of a saved input: its caption (null where it is no label), entry (null for the
    // drop-down) and text value.
    struct InputFields {
        QLabel** caption;
        QLineEdit** entry;
        TextValue* value;
    };
    InputFields fieldsOf(Input input);

    QDate today_;
    QDate startedOn_ = QDate::currentDate();
    QDir dir_;
    QDateTime now_;
    // Why saves failed, each said once on standard error.
    QSet<QString> saveFailuresTold_;
    QWidget* contents_ = nullptr;
};

// The named operation that each button and menu entry runs: the buttons and the menu bar are
// bound through it.
using TopicOperation = void (主界面::*)();
TopicOperation operationOf(Topic topic);

// Builds the main window object in the window, then sets the title and the size.
主界面* setUpMainWindow(QMainWindow& window, QDate today = QDate::currentDate(),
                        const QDir& dir = QDir(),
                        const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace ostrevan
