// Anchor (c), the floor: the empty window of anchor (a) with every text of the program's start-up
// window painted in the program's fonts, and nothing else: no widgets but the window and one
// surface, no layout, no logic. Whatever the program spends beyond this is its widgets and its
// logic; whatever this spends beyond anchor (a) is the text and its fonts.
#include "probe.h"

#include "app/start.h"

#include "advice/texts.h"
#include "advice/topics.h"
#include "params/dates.h"
#include "params/inputs.h"
#include "ui/fonts.h"

#include <QDate>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <utility>
#include <vector>

using namespace ostrevan;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Line {
    const char* name; // what the texts are in the window
    QFont font;
    QStringList texts; // painted side by side on one line
};

// The texts of the start-up window as the program shows them, line by line from the top, each in
// the font of the widget that shows it.
std::vector<Line> startupTexts() {
    std::vector<Line> lines;
    Line menu{"menu", songti(18, true), {}};
    Line buttons{"buttons", songti(18, true), {}};
    for (const TopicRow& row : topicTable())
        (row.place == TopicPlace::Menu ? menu : buttons).texts << row.caption;
    menu.texts << u"退出"_s;
    lines.push_back(menu);
    lines.push_back({"sponsor", heiti(12, true), {texts::sponsorLine()}});

    const DateSteps dates = runDateSteps(QString(), QDate::currentDate());
    Line fieldCaptions{"field captions", songti(12, true), {}};
    Line fieldEntries{"field entries", songti(18, true), {}};
    Line plantingCaptions{"planting captions", songti(12, true), {}};
    Line plantingEntries{"planting entries", songti(18, true), {}};
    for (const InputRow& row : inputTable()) {
        const bool field = int(row.input) < fieldInputCount;
        if (row.input == Input::SowingDate) {
            plantingCaptions.texts << row.caption;
            continue; // its own size, below
        }
        const QString caption =
            row.input == Input::RotationVariety
                ? rotationVarietyCaption(inputRow(Input::RotationCrop).defaultText)
                : row.caption;
        (field ? fieldCaptions : plantingCaptions).texts << caption;
        (field ? fieldEntries : plantingEntries).texts << row.defaultText;
    }
    plantingCaptions.texts << u"花生生育天数"_s;
    plantingEntries.texts << dates.growthDays;

    lines.push_back({"field panel", songti(16, true), {u"耕地参数"_s}});
    lines.push_back(fieldCaptions);
    lines.push_back(fieldEntries);
    lines.push_back({"planting panel", songti(16, true), {u"种植参数"_s}});
    lines.push_back(plantingCaptions);
    lines.push_back({"sowing date", songti(16, true), {dates.sowingDate}});
    lines.push_back(plantingEntries);
    lines.push_back({"button panel", songti(16, true), {u"功能按钮区"_s}});
    lines.push_back(buttons);
    // The result area: its own font sets the line height, the welcome line is in style "tag".
    lines.push_back({"result area", songti(18), {QString()}});
    lines.push_back({"welcome", songti(36, true), {welcomeLine()}});
    return lines;
}

class TextSurface : public QWidget {
  public:
    explicit TextSurface(std::vector<Line> lines) : lines_(std::move(lines)) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int y = 0;
        for (const Line& line : lines_) {
            painter.setFont(line.font);
            const QFontMetrics metrics(line.font);
            y += metrics.ascent();
            int x = 4;
            for (const QString& text : line.texts) {
                painter.drawText(x, y, text);
                x += metrics.horizontalAdvance(text) + 16;
            }
            y += metrics.descent() + 4;
        }
    }

  private:
    std::vector<Line> lines_;
};

} // namespace

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    ostrevan::beforeApplication();
    FirstPaintApplication application(argc, argv);
    addProgramFaces();
    // Given --texts, the texts line by line ("NAME<tab>TEXT"), for the same window in Tk.
    if (argc > 1 && qstrcmp(argv[1], "--texts") == 0) {
        for (const Line& line : startupTexts())
            for (const QString& text : line.texts)
                std::printf("%s\t%s\n", line.name, text.toUtf8().constData());
        return 0;
    }
    mark("application");
    QMainWindow window;
    window.setWindowTitle(u"Ostrevan"_s);
    window.setCentralWidget(new TextSurface(startupTexts()));
    window.resize(1200, 600);
    return application.showAndRun(window);
}
