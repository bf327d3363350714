#include "advice/texts.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ostrevan::texts {

namespace {

// Four blanks set every item off from the headings and from the left edge of the result area.
const int itemIndent = 4;

QString blanks(int count) {
    return QString(count, u' ');
}

QString itemLines(const QStringList& items) {
    QString lines;
    for (const QString& item : items)
        lines += blanks(itemIndent) + item + u'\n';
    return lines;
}

// The closing line of blanks keeps the last item clear of the area's lower edge without showing
// anything; the empty first line does the same at the top.
QString closingLine() {
    return blanks(itemIndent);
}

QString adviceText(const QStringList& items) {
    return u'\n' + itemLines(items) + closingLine();
}

// Items shared by the fertiliser texts of every calcium band.
QString fertiliserGeneralRule() {
    return u"总体要求：采用平衡集中促生物固氮施肥技术，N、P、K、Ca配合施用，并全部施放在播种沟内，"
           u"先播种，后施肥。"_s;
}

QString fertiliserBaseDressing() {
    return u"基肥：旋耕前每亩宜撒施腐熟有机肥1000 ㎏和熟石灰100 ㎏。"_s;
}

QString fertiliserTopDressing() {
    return u"追肥：不需要追肥。"_s;
}

QString fertiliserText(const QString& seedDressing) {
    return adviceText(
        {fertiliserGeneralRule(), fertiliserBaseDressing(), seedDressing, fertiliserTopDressing()});
}

// The season rule holds for every crop but sugarcane, which stays in the field for several years.
QString rotationSeasons() {
    return u"华南区域属于年度内轮作，其他地区可进行年度间轮作。"_s;
}

QString rotationText(const QString& firstItem, const QString& patterns) {
    return adviceText({firstItem, patterns});
}

QString sourceLine() {
    return blanks(itemIndent) + u"（引自《中国花生栽培学》）\n"_s;
}

QString section(const QString& heading, const QStringList& items) {
    return heading + u'\n' + itemLines(items);
}

QString growthStageIntroduction() {
    return blanks(17) + u"花生自下种至收获整个生长发育期间，一般可以分为如下5个时期。\n"_s;
}

QString germinationStage() {
    return section(
        u"一、种子发芽出苗期"_s,
        {u"从播种到50%的种子出苗、第一片真叶展开为种子发芽出苗期，春花生约需15天，秋花生约需7天。"
         u"种子胚根突破种皮、露出3 mm白尖即为发芽。出苗时主根长达20～30 cm，"
         u"并有30条以上侧根。出苗时下胚轴将子叶推出地面，播种过深或覆土过厚会妨碍第一对侧枝的"
         u"生长，降低产量。"_s});
}

// The three points of the seedling stage stand apart, so each after the first gets an empty line.
QString seedlingStage() {
    return section(u"二、幼苗期"_s,
                   {u"从50%的种子出苗到50%的植株第一朵花开放为幼苗期。此期生长缓慢，"
                    u"始花时主茎高仅4～8 cm。"_s,
                    u"（1）主要结果枝已经形成\u2236主茎第1～3片真叶相继迅速出现，第3、"
                    u"4片真叶以后出叶速度减慢，始花时主茎有7～8片真叶。第3片真叶展开时第一对侧枝"
                    u"开始出现，第5～6片真叶时四条侧枝呈十字形排列，即“团棵期”。"
                    u"始花时已有6条以上分枝，这些分枝上结的荚果占全株的80%以上。"_s}) +
           u'\n' +
           itemLines({u"（2）大批花芽分化完毕\u2236始花时单株已分化的花芽达60～100个，"
                      u"这些花芽在始花后20～30 d内陆续开放，几乎都是有效花。"_s}) +
           u'\n' +
           itemLines({u"（3）大量根系发生\u2236第1次至第4次侧根相继出现，侧根达100～200条，"
                      u"入土深度达60 cm以上，始花时根系干重占成熟期根系干重的26%～45%。"
                      u"此期开始形成根瘤，1989年的试验表明，苗期施用氮肥有利于根瘤形成、"
                      u"花芽分化和增加开花数。"_s});
}

QString floweringStage() {
    return section(
        u"三、开花下针期"_s,
        {u"从50%的植株开花到50%的植株出现鸡头状幼果为开花下针期。此期大量开花、下针。干旱，"
         u"尤其是盛花期干旱，会影响根系和地上部的生长及开花，推迟下针；土壤水分低于田间最大持"
         u"水量的40%时，叶片停止生长，果针停滞不前。"_s});
}

QString podSettingStage() {
    return section(
        u"四、结荚期"_s,
        {u"从50%的植株出现鸡头状幼果到50%的植株出现饱果为结荚期。此期营养生长与生殖生长同时达到高"
         u"峰，是花生吸收养分和水分最多的时期，吸收的氮约占一生的60%，磷约占70%。"
         u"此期对干旱最为敏感。根瘤固氮能力在此期前期达到高峰，之后逐渐下降。"_s});
}

QString ripeningStage() {
    return section(
        u"五、饱果成熟期"_s,
        {u"从50%的植株出现饱果到大多数荚果饱满成熟为饱果成熟期。此期荚果增重占最终荚果重的"
         u"40%～60%。干旱、肥力不足或叶部病害会造成植株早衰、产量降低，茎叶徒长同样会降低产量。"
         u"成熟期应保持土壤湿润，避免干湿交替，防止荚果在地里发芽或感染黄曲霉。"_s});
}

QString nutritionBody() {
    return itemLines(
        {u"目前已确定的花生必需营养元素有16种，即碳、氢、氧、氮、磷、钾、钙、镁、硫、硼、钼、铁、"
         u"锌、锰、铜、氯。其中前9种需要量较大，含量占植株干物质的0.1%以上，称为大量元素；"
         u"其余7种含量在0.1%以下，最低的仅为0.1 ㎎/kg，称为微量元素。"_s,
         u"钴是固氮微生物必需的元素，因此花生也需要钴。钴能促进花生生长，增强光合作用；镍、稀土、"
         u"钛、硒等元素对花生有一定的增产作用；铝、镉则对花生有害。"_s,
         u"花生所需的碳、氢、氧来自空气和水；氮一部分来自根瘤菌共生固定的游离N₂，一部分来自土壤；"
         u"其他元素几乎全部来自土壤。因此，土壤既是花生生长的介质，又是花生所需养分的"
         u"主要供给者。"_s});
}

QString helpPurpose() {
    return section(
        u"一、主要功能"_s,
        {u"菜单栏中的“生长发育时期”和“营养特点”用于查阅花生科学知识；功能按钮区的各个按钮根据耕地"
         u"的肥力参数和种植参数（播种时间、品种、轮作作物），显示花生各项栽培技术要点。"
         u"本程序旨在指导农民和农业技术人员合理轮作，实现花生高产高效栽培。"_s});
}

QString helpInputs() {
    return section(u"二、输入参数"_s,
                   {u"首次使用时，请输入耕地面积、土壤肥力参数、播种日期、花生品种等参数。"
                    u"单击任一功能按钮时，程序自动保存输入的参数，下次启动时自动恢复，"
                    u"因此参数只需输入一次。参数输入界面即程序的启动界面。"_s});
}

// One entry per button, in the order the buttons stand in the window.
QString helpButtons() {
    return section(
        u"三、查询花生栽培技术要点"_s,
        {u"查询前，请先在“种植参数”区选择轮作作物，再单击“功能按钮区”中的按钮，"
         u"在文本框中查看相应的信息。"_s,
         u"1.选地整地"_s,
         u"单击该按钮，显示选地整地的技术要点，包括土壤类型、地块条件、土层深度和整地要求，"
         u"内容随所选轮作作物而定。"_s,
         u"2.品种选择"_s,
         u"单击该按钮，显示花生品种和种子的选择要求。"_s,
         u"3.轮作模式"_s,
         u"单击该按钮，显示花生与所选轮作作物的轮作模式，内容随所选轮作作物而定。"_s,
         u"4.种植规格"_s,
         u"单击该按钮，显示起垄、行距、穴距和亩播粒数等种植规格，垄面高度随所选轮作作物而定。"_s,
         u"5.种子用量"_s,
         u"单击该按钮，根据输入的耕地面积计算并显示需要准备的花生种子用量。"_s,
         u"6.种子处理"_s,
         u"单击该按钮，显示剥壳和种子包衣的技术要点。"_s,
         u"7.播种技术"_s,
         u"单击该按钮，显示播种时间、适墒播种、开播种沟、播种和覆土的技术要点。"_s,
         u"8.施肥技术"_s,
         u"单击该按钮，根据输入的土壤交换性钙含量，显示基肥、种肥和追肥的施用建议及"
         u"钙镁磷肥的用量。"_s,
         u"9.除草技术"_s,
         u"单击该按钮，显示封闭除草和生育期除草的方法及除草剂用量。"_s,
         u"10.生长调控"_s,
         u"单击该按钮，显示控制植株旺长和促进弱苗生长的措施。"_s,
         u"11.水分管理"_s,
         u"单击该按钮，显示花生全生育期的水分管理要点。"_s,
         u"12.病虫防治"_s,
         u"单击该按钮，显示花生常见病害和虫害的防治药剂、用量和施药方法。"_s,
         u"13.及时收获"_s,
         u"单击该按钮，显示花生的收获时间和收获方式。"_s,
         u"14.茎叶利用"_s,
         u"单击该按钮，显示摘果后花生茎叶还田和作青饲料的利用方法。"_s});
}

// The guide is the last thing in the area, so it stops right after its final sentence.
QString helpMenu() {
    return section(
               u"四、在菜单栏上查阅花生科学知识、帮助等"_s,
               {u"1、营养特点"_s,
                u"单击菜单栏中的“营养特点”，显示花生对大量元素和微量元素的需求。"_s,
                u"2、生长发育时期"_s,
                u"单击菜单栏中的“生长发育时期”，显示花生的5个生长发育时期及各时期对光、温、肥、"
                u"水的需求。"_s,
                u"3、查阅帮助、关于信息和退出程序"_s,
                u"单击“帮助”显示本使用说明，单击“关于”显示本软件的基本信息，单击“退出”或窗口的关闭"
                u"按钮结束程序。"_s})
        .chopped(1);
}

} // namespace

QString sponsorLine() {
    static const QString text =
        u"澜溪农科基金会、澜溪农技推广站：旱作轮作示范计划资助（Supported by Lanxi "
        u"Agri-Science Fund and Extension Station: Dryland Rotation Programme）。"_s;
    return text;
}

QString welcomeTemplate() {
    static const QString text = u"    你好，欢迎使用《{}》！单击“帮助”按钮查看详细使用说明。"_s;
    return text;
}

QString noticeRiceTemplate() {
    static const QString text =
        u"花生与{}轮作，可提高花生、{}的产量和品质，能降低花生青枯病和杂草危害，"
        u"是主推的水旱轮作模式！"_s;
    return text;
}

QString noticeOtherTemplate() {
    static const QString text =
        u"花生与{}轮作，可提高花生、{}的产量和品质，是建议的旱旱轮作模式！"_s;
    return text;
}

// Item 3 of both site texts keeps the ASCII colon and semicolon of the printed advice.
QString siteRice() {
    static const QString text = adviceText({
        u"土壤类型：花生抗逆性较强，适应性广，但要选择疏松的沙壤土或壤土水稻田种植，"
        u"应选择无污染的地块。"_s,
        u"地块交通：宜交通方便；"_s,
        u"地块大小:宜大于1亩，适合农机操作;"_s,
        u"土层深度：土层深度宜大于30㎝，耕层深度25～30㎝；"_s,
        u"整地要求：播种前1天～2天旋耕，做到地平、土细、肥匀，有条件的地方，旋耕结合起垄开行"
        u"一次完成。"_s,
    });
    return text;
}

QString siteOther() {
    static const QString text = adviceText({
        u"土壤类型：花生抗逆性较强，适应性广，但要选择土质疏松、无污染的地块种植花生。"_s,
        u"地块交通：宜交通方便；"_s,
        u"地块大小:宜大于1亩，适合农机操作;"_s,
        u"地块坡度：地势平坦，坡度少于15度；"_s,
        u"排灌条件：宜有旱能浇，涝能排的灌溉设施；"_s,
        u"土层深度：土层深度宜大于30㎝，耕层深度20～25㎝；"_s,
        u"整地要求：植前用深耕犁松土25～30cm，宜播种当天旋耕表土层10～20cm，做到表层平细，"
        u"下层土团较大，疏松通气，利于保水保肥和根系伸展。"_s,
    });
    return text;
}

// Sugarcane's ranges mix ASCII and full-width digits, as in the printed advice.
QString rotationPattern(Crop crop) {
    switch (crop) {
    case Crop::Rice:
        return rotationText(rotationSeasons(),
                            u"在华南区域水稻花生轮作模式有：早稻→秋花生，春花生→晚稻。"_s);
    case Crop::Maize:
        return rotationText(rotationSeasons(),
                            u"在华南区域玉米花生轮作模式有：春玉米→秋花生，春花生→秋玉米。"_s);
    case Crop::SweetPotato:
        return rotationText(rotationSeasons(),
                            u"在华南区域甘薯花生轮作模式有：春甘薯→秋花生，春花生→秋甘薯。"_s);
    case Crop::Soybean:
        return rotationText(rotationSeasons(),
                            u"在华南区域大豆花生轮作模式有：春大豆→秋花生，春花生→秋大豆。"_s);
    case Crop::Sesame:
        return rotationText(rotationSeasons(), u"在华南区域芝麻花生轮作模式有：春花生→秋芝麻。"_s);
    case Crop::Sugarcane:
        return rotationText(
            u"甘蔗一般可以连作4～５年，一个周期甘蔗结束后，建议轮作花生1～２季花生。"_s,
            u"在华南区域甘蔗花生轮作模式有：换代宿根蔗→秋花生，换代宿根蔗→春花生。"_s);
    }
    return {};
}

QString plantingRice() {
    static const QString text = adviceText({
        u"宜采用宽窄行起垄种植，垄面宽55 ㎝～60 ㎝，沟宽25 ㎝～30 ㎝，垄面高15 ㎝～25 ㎝；"_s,
        u"垄面种2行花生，行距为25 ㎝～30 ㎝,穴距为12～13 ㎝,每穴播一粒；"_s,
        u"亩播粒数：约13000粒"_s,
    });
    return text;
}

QString plantingOther() {
    static const QString text = adviceText({
        u"宜采用宽窄行起垄种植，垄面宽55 ㎝～60 ㎝，沟宽25 ㎝～30 ㎝，垄面高25 ㎝～30 ㎝；"_s,
        u"垄面种2行花生，行距为25 ㎝～30 ㎝,穴距为12～13 ㎝,每穴播一粒；"_s,
        u"亩播粒数：约13000粒"_s,
    });
    return text;
}

QString seedAmountTemplate() {
    static const QString text = u"    你需要准备带壳秋花生种或相当活力的花生种{}㎏。"_s;
    return text;
}

QString fertiliserBandA() {
    static const QString text = fertiliserText(
        u"种肥：每亩宜施用20 ㎏～30 ㎏三元复合肥（N-P₂O₅-K₂O=15-15-15），均匀条施在花生播种沟里。"_s);
    return text;
}

QString fertiliserWithPhosphateTemplate() {
    static const QString text = fertiliserText(
        u"种肥：每亩宜施用20 ㎏～30 ㎏三元复合肥（N-P₂O₅-K₂O=15-15-15），应施用{} ㎏优等品"
        u"钙镁磷肥，均匀条施在花生播种沟里。土壤pH值或交换性钙含量愈低，施的钙镁磷肥愈多。"_s);
    return text;
}

QString varietyChoice() {
    static const QString text = adviceText({
        u"选用通过国家登记、适宜当地种植的花生品种。"_s,
        u"选用发芽率90%以上、纯度80%以上，由信誉良好的种子企业生产的种子。"_s,
    });
    return text;
}

QString seedTreatment() {
    static const QString text = adviceText({
        u"剥壳：播种前1 d～3 d剥壳，剔除虫蛀、发芽和霉变的荚果及种仁。"_s,
        u"包衣：播种前选用以精甲霜、咯菌腈、多菌灵、吡虫啉或噻虫嗪等杀菌剂或杀虫剂为有效成分的悬浮"
        u"种衣剂进行种子包衣，防治茎腐病等枯萎类病害及地老虎等地下害虫。"_s,
    });
    return text;
}

// The furrow depth is written in full-width digits; the hole spacing starts with an ASCII cm.
QString sowingTechnique() {
    static const QString text = adviceText({
        u"播种时间：春花生在气温稳定在15 ℃以上时尽早播种；华南区域秋花生宜在8月上旬播完。"_s,
        u"适墒播种：宜在土壤相对含水量70 %～75 %时播种，即耕层土壤手握能成团、手搓能散开；"
        u"土壤过干时应先浇水再播种。"_s,
        u"开播种沟：每垄开2条播种沟，行距25 ㎝～30 ㎝，沟深５㎝～６㎝。"_s,
        u"播种：按种子大小分级分区播种，穴距12 cm～13 ㎝，每穴播1粒种子。"_s,
        u"覆土：播种后及时覆土，使垄面平整。"_s,
    });
    return text;
}

QString weedControl() {
    static const QString text = adviceText({
        u"封闭除草：采用芽前土壤封闭处理，在播种后出苗前均匀喷雾于土壤表面，土壤干旱时应"
        u"加大兑水量。"_s,
        u"1、6%乙氧氟草醚+51%乙草胺，80-110毫升/亩；"_s,
        u"2、50%乙草胺，130-160毫升/亩。"_s,
        u"生育期除草："_s,
        u"防除一年生禾本科杂草，可选用高效氟吡甲禾灵等适用于花生的选择性除草剂，"
        u"用喷雾器或农用植保无人机进行茎叶喷雾。"_s,
    });
    return text;
}

QString growthRegulation() {
    static const QString text = adviceText({
        u"花生结荚初期，植株高度达到40 ㎝以上时，每亩用15%多效唑可湿性粉剂40 g～50 g兑水40 kg～50 "
        u"kg，或用5%烯效唑可湿性粉剂400～800倍液，进行茎叶喷施。"_s,
        u"植株矮小、长势弱时，可叶面喷施磷酸二氢钾、硝酸钾等肥料。"_s,
    });
    return text;
}

// The heading keeps its ASCII colon; the text closes with an extra empty line.
QString waterManagement() {
    static const QString text =
        u'\n' +
        itemLines({
            u"保持土壤湿润:花生全生育期应保持土壤湿润，遇涝及时排水，遇旱及时灌溉。"_s,
            u"特别是收获前一个月内要保持土壤湿润，避免干湿交替，防止荚果在地里发芽和感染黄曲霉。"_s,
        }) +
        u'\n' + closingLine();
    return text;
}

// Doses separate number and unit with a four-per-em space (U+2005), the narrow gap of typeset
// Chinese; the section headings stand at the left edge with one trailing blank.
QString diseaseAndPests() {
    static const QString text =
        u'\n' +
        section(
            u"一、常见病害及防治 "_s,
            {
                u"叶斑病：每亩用20\u2005％硫磺·多菌灵可湿性粉剂160\u2005g～240\u2005g，"
                u"在发病前或发病初期兑水喷雾于叶片，安全间隔期20\u2005d，每季最多使用3次。"_s,
                u"锈病：每亩用75\u2005％百菌清可湿性粉剂90\u2005g～100\u2005g，"
                u"在花针期和结荚期兑水喷雾于叶片。"_s,
                u"白绢病：每亩用20\u2005％噻呋酰胺悬浮剂67\u2005mL～133\u2005mL，"
                u"在白绢病发病初期兑水均匀喷雾于植株和地面，安全间隔期14\u2005d，"
                u"每季最多使用2次。"_s,
                u"根腐病：每100\u2005kg种子用25\u2005g/L咯菌腈悬浮种衣剂600\u2005ml～800\u2005ml，"
                u"按药浆与种子1\u223650～1\u2236100的比例（每100\u2005kg种子兑水"
                u"1\u2005L～2\u2005L）稀释后与种子充分搅拌，直至药液均匀分布于种子表面，晾干后播种。"_s,
                u"根线虫病：每亩用3%米乐尔颗粒剂2-3公斤，拌土后沟施。"_s,
            }) +
        section(
            u"二、常见虫害及防治 "_s,
            {
                u"蚜虫：每100\u2005kg种子用30\u2005％嘧·咪·噻虫嗪悬浮种衣剂483\u2005g～600\u2005g，"
                u"兑水稀释后倒入种子搅拌均匀，晾干后播种。"_s,
                u"斜纹夜蛾：在低龄幼虫高峰期，每亩用4.5％高效氯氰菊酯乳油30\u2005ml～40\u2005ml"
                u"兑水喷雾，安全间隔期14\u2005d，每季最多使用2次。"_s,
            }) +
        closingLine();
    return text;
}

QString harvest() {
    static const QString text = adviceText({
        u"收获时间：当80 %以上荚果果壳硬化、网纹清晰、果壳内壁呈现铁褐色斑块时，选择晴天收获。"_s,
        u"收获方式：采用机械或人工收获，尽量减少荚果损伤。"_s,
    });
    return text;
}

// The fodder heading ends with the ratio colon U+2236, not a full-width colon.
QString stemAndLeafUse() {
    static const QString text = adviceText({
        u"茎叶还田：将摘果后的茎叶均匀撒铺于田面，结合翻耕混入土壤，使其腐烂还田。"_s,
        u"作青饲料\u2236将摘果后的茎叶收集起来作为牛羊的青饲料，可自用或出售给畜牧养殖企业。"_s,
    });
    return text;
}

// Centred by hand with blanks, as the result area has no alignment of its own.
QString growthStages() {
    static const QString text = growthStageIntroduction() + germinationStage() + seedlingStage() +
                                floweringStage() + podSettingStage() + ripeningStage() +
                                sourceLine() + closingLine();
    return text;
}

QString nutrition() {
    static const QString text = u'\n' + blanks(28) + u"花生所需的营养元素及来源\n"_s +
                                nutritionBody() + sourceLine() + blanks(12);
    return text;
}

QString help() {
    static const QString text = u'\n' + blanks(44) + u"使用说明\n"_s + helpPurpose() +
                                helpInputs() + helpButtons() + helpMenu();
    return text;
}

// The last line repeats the sponsor line so that the two can never drift apart.
QString aboutTemplate() {
    static const QString text =
        u"\n软件名称：{}\n简称：OV-TRQ\n版本号：V1.0\n完成时间：2024年5月20日\n登记号："
        u"软著登字第{}号\n编程：林禾生\n工作单位：澜溪省农业科学院作物栽培研究所\n联系方式："
        u"ostrevan@example.org\n"_s +
        sponsorLine() + u'\n';
    return text;
}

QString symbolCharacters() {
    return u"·“”₂₅℃→、。《》㎎㎏㎝！％（），２５６：；～\u2005\u2236"_s;
}

} // namespace ostrevan::texts
