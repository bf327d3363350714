#include "app/mainwindow.h"

#include "app/widgetparts.h"

#include "advice/identity.h"
#include "params/backupfile.h"
#include "params/backuprecord.h"
#include "params/cropbox.h"
#include "params/dates.h"
#include "params/numbertest.h"
#include "params/restore.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace ostrevan {

主界面::主界面(QMainWindow* master, QDate today, const QDir& dir)
    : master(master), today_(today), dir_(dir) {
    contents_ = new QWidget;
    auto* column = new QVBoxLayout(contents_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    master->setCentralWidget(clippingHolder(contents_, master));
    setParent(contents_);
    setFixedHeight(0); // the frame is placed under the menu bar but never holds anything
    column->addWidget(this);
    create_widgets();
}

void 主界面::create_widgets() {
    createMenu();
    createSponsorLine();
    createFieldPanel();
    createPlantingPanel();
    createButtonPanel();
    createResultArea();
    attachChecks();
    restoreInputs();
    setRotationCaption();
    runDateSteps();
    checks.cancelPendingFocus();
    生育天数->setFocus(Qt::OtherFocusReason);
    生育天数->selectAll();
}

void 主界面::showText(const QString& text, TextStyle style) {
    textResult->clear();
    QTextCursor cursor(textResult->document());
    cursor.insertText(text, styleFormat(style));
    // The user may edit the area and undo that editing, but not undo the program's own text away.
    textResult->document()->clearUndoRedoStacks();
    textResult->verticalScrollBar()->setValue(0);
}

void 主界面::answer(const TopicAnswer& topic) {
    switch (topic.action) {
    case TopicAnswer::Action::Nothing:
        return;
    case TopicAnswer::Action::Clear:
        textResult->clear();
        return;
    case TopicAnswer::Action::Show:
        showText(topic.text, topic.style);
        if (topic.save) {
            // The text goes on screen before the save waits for the disk.
            textResult->viewport()->repaint();
            备份();
        }
        return;
    }
}

std::array<TextValue*, backupValueCount> 主界面::savedInputs() {
    return {&field_areaV, &NV,        &PV,        &KV,        &CaV,      &OMV,
            &pHV,         &播种日期V, &花生品种V, &轮作作物V, &轮作品种V};
}

void 主界面::备份() {
    BackupValues values;
    std::ranges::transform(savedInputs(), values.begin(), &TextValue::get);
    // A save that cannot be written is dropped; the old file stays whole.
    saveBackup(dir_, values);
}

void 主界面::restoreInputs() {
    removeStaleTemporaryFiles(dir_, QDateTime::currentDateTimeUtc());
    const std::optional<QStringList> restored = loadBackup(dir_);
    if (!restored)
        return;
    const auto inputs = savedInputs();
    // In file order, each through its text value: a changed checked entry runs its check at once,
    // seeing the values restored so far.
    for (qsizetype i = 0; i < restored->size() && i < backupValueCount; ++i)
        inputs[i]->set(restored->at(i));
}

void 主界面::runDateSteps() {
    const DateSteps steps = ostrevan::runDateSteps(播种日期V.get(), today_);
    播种日期V.set(steps.sowingDate);
    生育天数V.set(steps.growthDays);
}

void 主界面::setRotationCaption() {
    label轮作品种V.set(fillTemplate(QStringLiteral("{}品种"), {轮作作物V.get()}));
    if (轮作品种)
        轮作品种->setAccessibleName(label轮作品种V.get());
}

void 主界面::rotatingcrop() {
    setRotationCaption();
    answer(rotationNotice(轮作作物V.get()));
}

void 主界面::attachChecks() {
    const std::pair<QLineEdit*, std::pair<TextValue*, bool (主界面::*)()>> table[] = {
        {field_area, {&field_areaV, &主界面::valuetestArea}},
        {N, {&NV, &主界面::valuetestN}},
        {P, {&PV, &主界面::valuetestP}},
        {K, {&KV, &主界面::valuetestK}},
        {Ca, {&CaV, &主界面::valuetestCa}},
        {OM, {&OMV, &主界面::valuetestOM}},
        {pH, {&pHV, &主界面::valuetestpH}},
        {播种日期, {&播种日期V, &主界面::valuetest播种日期}},
        {花生品种, {&花生品种V, &主界面::valuetest种植品种}},
        {轮作品种, {&轮作品种V, &主界面::valuetest种植品种}},
    };
    for (const auto& [entry, binding] : table) {
        const auto check = binding.second;
        checks.attach(entry, *binding.first, [this, check] { return (this->*check)(); });
    }
}

bool 主界面::fail(TextValue& value, QLineEdit* entry) {
    value.setQuietly(QString());
    checks.giveFocus(entry);
    return false;
}

bool 主界面::numberCheck(TextValue& value, QLineEdit* entry) {
    return isNumber(value.get()) || fail(value, entry);
}

bool 主界面::valuetestArea() {
    return numberCheck(field_areaV, field_area);
}
bool 主界面::valuetestN() {
    return numberCheck(NV, N);
}
bool 主界面::valuetestP() {
    return numberCheck(PV, P);
}
bool 主界面::valuetestK() {
    return numberCheck(KV, K);
}
bool 主界面::valuetestCa() {
    return numberCheck(CaV, Ca);
}
bool 主界面::valuetestOM() {
    return numberCheck(OMV, OM);
}
bool 主界面::valuetestpH() {
    return numberCheck(pHV, pH);
}

bool 主界面::valuetest播种日期() {
    return characterCount(播种日期V.get()) == 10 || fail(播种日期V, 播种日期);
}

// Both variety entries run this check, and both test the peanut variety.
bool 主界面::valuetest种植品种() {
    return characterCount(花生品种V.get()) >= 1 || fail(花生品种V, 花生品种);
}

主界面* setUpMainWindow(QMainWindow& window, QDate today, const QDir& dir) {
    auto* ui = new 主界面(&window, today, dir);
    window.setWindowTitle(app_name);
    // The size is the window's, not the content's: like any window it may be made smaller than
    // what the panels ask for, which then stand cut off at the right and bottom edge.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(width1, height1);
    return ui;
}

} // namespace ostrevan
