// The operations behind the buttons and menu entries: each asks its rule what to show.
#include "app/mainwindow.h"

#include "advice/texts.h"

namespace ostrevan {

void 主界面::生长发育时期() {
    answer(fixedTopic(texts::growthStages()));
}
void 主界面::营养特点() {
    answer(fixedTopic(texts::nutrition()));
}
void 主界面::helptext() {
    answer(helpAnswer());
}
void 主界面::about() {
    answer(aboutAnswer());
}

void 主界面::选地整地() {
    answer(siteAdvice(轮作作物V.get()));
}
void 主界面::品种选择() {
    answer(fixedTopic(texts::varietyChoice()));
}
void 主界面::轮作模式() {
    answer(rotationAdvice(轮作作物V.get()));
}
void 主界面::种植规格() {
    answer(plantingAdvice(轮作作物V.get()));
}
void 主界面::种子用量() {
    answer(seedAmountAdvice(field_areaV.get()));
}
void 主界面::种子处理() {
    answer(fixedTopic(texts::seedTreatment()));
}
void 主界面::播种技术() {
    answer(fixedTopic(texts::sowingTechnique()));
}
void 主界面::施肥技术() {
    answer(fertiliserAdvice(CaV.get()));
}
void 主界面::除草技术() {
    answer(fixedTopic(texts::weedControl()));
}
void 主界面::生长调控() {
    answer(fixedTopic(texts::growthRegulation()));
}
void 主界面::水分管理() {
    answer(fixedTopic(texts::waterManagement()));
}
void 主界面::病虫防治() {
    answer(fixedTopic(texts::diseaseAndPests()));
}
void 主界面::及时收获() {
    answer(fixedTopic(texts::harvest()));
}
void 主界面::茎叶利用() {
    answer(fixedTopic(texts::stemAndLeafUse()));
}

} // namespace ostrevan
