// Anchor (b): the program's window without its logic. The same parts, built by the same code, with
// the same fonts, colours, captions, default texts and welcome line; but no checks, no text
// values, no backup file, no handlers and no advice rules. What the program spends beyond this is
// the cost of its logic at start-up.
#include "probe.h"

#include "app/start.h"

#include "advice/topics.h"
#include "app/windowparts.h"
#include "panels/panels.h"
#include "params/dates.h"
#include "ui/fonts.h"

#include <QDate>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

using namespace ostrevan;

namespace {

void buildWindow(QMainWindow& window) {
    QWidget* contents = makeContents(&window);
    auto* emptyFrame = new QFrame(contents); // where the main window object stands
    emptyFrame->setFixedHeight(0);
    contents->layout()->addWidget(emptyFrame);

    makeMenuBar(&window, {});
    makeSponsorLine(contents);
    const ParameterPanel field = makeFieldPanel(contents);
    const PlantingPanel planting = makePlantingPanel(contents, field.entry(Input::PH));
    makeButtonPanel(contents, planting.entry(Input::RotationVariety), {});
    showText(makeResultArea(contents), welcomeLine(), TextStyle::LargeBold);

    const DateSteps dates = runDateSteps(QString(), QDate::currentDate());
    planting.entry(Input::SowingDate)->setText(dates.sowingDate);
    planting.growthDays->setText(dates.growthDays);
    planting.growthDays->setFocus(Qt::OtherFocusReason);
    planting.growthDays->selectAll();
    dressWindow(window);
}

} // namespace

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    ostrevan::beforeApplication();
    FirstPaintApplication application(argc, argv);
    addProgramFaces();
    mark("application");
    QMainWindow window;
    buildWindow(window);
    return application.showAndRun(window);
}
