#pragma once

#include "params/crops.h"

#include <QString>

// The program's fixed texts, each held once. Templates mark their places with {} and are filled
// (fillTemplate) by the rules in topics.cpp and about.cpp, in order of appearance.
namespace ostrevan::texts {

// The sponsor acknowledgment: shown at the top of the window and as the last line of "关于".
QString sponsorLine();

// "    你好，欢迎使用《{}》！单击“帮助”按钮查看详细使用说明。"
QString welcomeTemplate();

// Rotation notice, one line, crop in both {}: rice, and every other crop.
QString noticeRiceTemplate();
QString noticeOtherTemplate();

// 选地整地: rice (five items) and every other crop (seven items).
QString siteRice();
QString siteOther();

// 轮作模式 for each crop of the rotation.
QString rotationPattern(Crop crop);

// 种植规格: rice and every other crop.
QString plantingRice();
QString plantingOther();

// 种子用量: one line, the amount in {}.
QString seedAmountTemplate();

// 施肥技术: band A (no calcium-magnesium phosphate), and bands B to E with the kilograms in {}.
// The subscript five after P₂O is already in place.
QString fertiliserBandA();
QString fertiliserWithPhosphateTemplate();

// The nine fixed topics.
QString varietyChoice();    // 品种选择
QString seedTreatment();    // 种子处理
QString sowingTechnique();  // 播种技术
QString weedControl();      // 除草技术
QString growthRegulation(); // 生长调控
QString waterManagement();  // 水分管理
QString diseaseAndPests();  // 病虫防治
QString harvest();          // 及时收获
QString stemAndLeafUse();   // 茎叶利用

// Menu texts.
QString growthStages(); // 生长发育时期
QString nutrition();    // 营养特点
QString help();         // 帮助

// 关于: {} for the program title, {} for the registration number; ends with the sponsor line
// and a line break.
QString aboutTemplate();

// Every character of the program's texts (those above, filled or not, and the inputs' captions)
// besides ASCII and the CJK unified ideographs, each once: the symbols, full-width punctuation
// and spaces, which a face may take from a fallback face whose lines are higher than its own.
QString symbolCharacters();

} // namespace ostrevan::texts
