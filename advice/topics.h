#pragma once

#include "params/inputs.h"

#include <QString>
#include <array>
#include <optional>

// What each topic shows, chosen from the input it reads. The window only displays the answer, and
// saves afterwards where the topic table says so.
namespace ostrevan {

// The result area's text styles, by how they look ("tag" and "tag1" are the names the advice texts
// have always given the two bold ones).
enum class TextStyle {
    Plain,     // the result area's own font
    LargeBold, // "tag": bold in 36 points, the welcome line and the rotation notice
    Bold,      // "tag1": bold in 18 points, the advice
};

struct TopicAnswer {
    enum class Action {
        Show,    // clear the result area, insert the text in the style
        Clear,   // clear the result area and show nothing
        Nothing, // leave the result area as it is
    };
    Action action = Action::Nothing;
    QString text;
    TextStyle style = TextStyle::Bold;
};

// Every button and menu entry that shows a text, named as the window's operations are: the
// fourteen buttons row by row, then the menu entries from left to right ("退出" shows nothing).
// moc, which reads this header through the tests, stops at names that are not ASCII.
#ifdef Q_MOC_RUN
enum class Topic;
#else
enum class Topic {
    选地整地,
    品种选择,
    轮作模式,
    种植规格,
    种子用量,
    种子处理,
    播种技术,
    施肥技术,
    除草技术,
    生长调控,
    水分管理,
    病虫防治,
    及时收获,
    茎叶利用,
    生长发育时期,
    营养特点,
    helptext,
    about,
};
#endif
inline constexpr int topicCount = 18;

enum class TopicPlace { Button, Menu };

struct TopicRow {
    Topic topic;
    QString caption;
    TopicPlace place;
    std::optional<Input> reads;                // the input the rule is given, if any
    TopicAnswer (*rule)(const QString& input); // what to show
    bool saves;                                // write the backup file after showing it
};

// In the order of Topic: the buttons as they stand in two rows of seven, then the menu.
const std::array<TopicRow, topicCount>& topicTable();
const TopicRow& topicRow(Topic topic);

TopicAnswer rotationNotice(const QString& crop);
TopicAnswer siteAdvice(const QString& crop);          // 选地整地
TopicAnswer rotationAdvice(const QString& crop);      // 轮作模式
TopicAnswer plantingAdvice(const QString& crop);      // 种植规格
TopicAnswer seedAmountAdvice(const QString& area);    // 种子用量
TopicAnswer fertiliserAdvice(const QString& calcium); // 施肥技术

// A fixed text in "tag1": the nine fixed topics, growth stages, nutrition.
TopicAnswer fixedTopic(const QString& text);
TopicAnswer helpAnswer();
TopicAnswer aboutAnswer();

QString welcomeLine();

} // namespace ostrevan
