#pragma once

// Every text the program shows, whatever the inputs: captions, defaults, the topics' answers for
// inputs of every kind, the notices, the welcome and sponsor lines.
#include "advice/texts.h"
#include "advice/topics.h"
#include "params/crops.h"
#include "params/inputs.h"

#include <QStringList>

namespace ostrevan::testing {

inline QStringList programTexts() {
    using namespace Qt::Literals::StringLiterals;
    QStringList texts{welcomeLine(), texts::sponsorLine(), u"退出"_s};
    for (const InputRow& row : inputTable())
        texts << row.caption << row.defaultText;
    const QStringList samples{u""_s,    u"abc"_s, u"0"_s,   u"0.5"_s, u"1"_s, u"2"_s,
                              u"2.5"_s, u"3"_s,   u"3.5"_s, u"4"_s,   u"5"_s, u"100"_s};
    for (const QString& crop : cropNames())
        texts << rotationVarietyCaption(crop) << rotationNotice(crop).text;
    for (const TopicRow& row : topicTable()) {
        texts << row.caption;
        const QStringList inputs = row.reads == Input::RotationCrop ? cropNames() : samples;
        for (const QString& input : inputs)
            texts << row.rule(input).text;
    }
    return texts;
}

} // namespace ostrevan::testing
