// The operations behind the buttons and menu entries: each asks its rule what to show.
#include "app/mainwindow.h"

#include "app/windowparts.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ostrevan {

TopicOperation operationOf(Topic topic) {
    // Without a default, the compiler names a topic that has no case here.
    switch (topic) {
    case Topic::选地整地:
        return &主界面::选地整地;
    case Topic::品种选择:
        return &主界面::品种选择;
    case Topic::轮作模式:
        return &主界面::轮作模式;
    case Topic::种植规格:
        return &主界面::种植规格;
    case Topic::种子用量:
        return &主界面::种子用量;
    case Topic::种子处理:
        return &主界面::种子处理;
    case Topic::播种技术:
        return &主界面::播种技术;
    case Topic::施肥技术:
        return &主界面::施肥技术;
    case Topic::除草技术:
        return &主界面::除草技术;
    case Topic::生长调控:
        return &主界面::生长调控;
    case Topic::水分管理:
        return &主界面::水分管理;
    case Topic::病虫防治:
        return &主界面::病虫防治;
    case Topic::及时收获:
        return &主界面::及时收获;
    case Topic::茎叶利用:
        return &主界面::茎叶利用;
    case Topic::生长发育时期:
        return &主界面::生长发育时期;
    case Topic::营养特点:
        return &主界面::营养特点;
    case Topic::helptext:
        return &主界面::helptext;
    case Topic::about:
        return &主界面::about;
    }
    return nullptr;
}

void 主界面::runTopic(Topic topic) {
    const TopicRow& row = topicRow(topic);
    const QString input = row.reads ? valueOf(*row.reads).get() : QString();
    answer(row.rule(input), row.saves);
}

void 主界面::answer(const TopicAnswer& topic, bool saves) {
    switch (topic.action) {
    case TopicAnswer::Action::Nothing:
        return;
    case TopicAnswer::Action::Clear:
        textResult->clear();
        return;
    case TopicAnswer::Action::Show:
        showText(textResult, topic.text, topic.style);
        if (saves) {
            // The text goes on screen before the save waits for the disk.
            textResult->viewport()->repaint();
            备份();
        }
        return;
    }
}

void 主界面::setRotationCaption() {
    label轮作品种V.set(rotationVarietyCaption(轮作作物V.get()));
    轮作品种->setAccessibleName(label轮作品种V.get());
}

void 主界面::rotatingcrop() {
    setRotationCaption();
    answer(rotationNotice(轮作作物V.get()), false);
}

void 主界面::生长发育时期() {
    runTopic(Topic::生长发育时期);
}
void 主界面::营养特点() {
    runTopic(Topic::营养特点);
}
void 主界面::helptext() {
    runTopic(Topic::helptext);
}
void 主界面::about() {
    runTopic(Topic::about);
}

void 主界面::选地整地() {
    runTopic(Topic::选地整地);
}
void 主界面::品种选择() {
    runTopic(Topic::品种选择);
}
void 主界面::轮作模式() {
    runTopic(Topic::轮作模式);
}
void 主界面::种植规格() {
    runTopic(Topic::种植规格);
}
void 主界面::种子用量() {
    runTopic(Topic::种子用量);
}
void 主界面::种子处理() {
    runTopic(Topic::种子处理);
}
void 主界面::播种技术() {
    runTopic(Topic::播种技术);
}
void 主界面::施肥技术() {
    runTopic(Topic::施肥技术);
}
void 主界面::除草技术() {
    runTopic(Topic::除草技术);
}
void 主界面::生长调控() {
    runTopic(Topic::生长调控);
}
void 主界面::水分管理() {
    runTopic(Topic::水分管理);
}
void 主界面::病虫防治() {
    runTopic(Topic::病虫防治);
}
void 主界面::及时收获() {
    runTopic(Topic::及时收获);
}
void 主界面::茎叶利用() {
    runTopic(Topic::茎叶利用);
}

} // namespace ostrevan
