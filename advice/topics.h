#pragma once

#include <QString>
#include <QStringList>

// What each topic shows, chosen from the inputs it reads. The window only displays the answer and
// saves when it says so.
namespace ostrevan {

enum class TextStyle { Base, Tag, Tag1 };

struct TopicAnswer {
    enum class Action {
        Show,    // clear the result area, insert the text in the style
        Clear,   // clear the result area and show nothing
        Nothing, // leave the result area as it is
    };
    Action action = Action::Nothing;
    QString text;
    TextStyle style = TextStyle::Tag1;
    bool save = false; // write the backup file after the display step
};

// The six rotation crops, in the order the drop-down offers them.
const QStringList& rotationCrops();

TopicAnswer rotationNotice(const QString& crop);
TopicAnswer siteAdvice(const QString& crop);          // 选地整地
TopicAnswer rotationAdvice(const QString& crop);      // 轮作模式
TopicAnswer plantingAdvice(const QString& crop);      // 种植规格
TopicAnswer seedAmountAdvice(const QString& area);    // 种子用量
TopicAnswer fertiliserAdvice(const QString& calcium); // 施肥技术

// A fixed text that is shown in "tag1" and saved: the nine fixed topics, growth stages, nutrition.
TopicAnswer fixedTopic(const QString& text);
TopicAnswer helpAnswer();
TopicAnswer aboutAnswer();

QString welcomeLine();

} // namespace ostrevan
