/*
 * Holds every generated name as an English and a Chinese text side by side in constant tables, and
 * booking habits in arrays shaped like the category trees. The public methods index these tables
 * by 1-based code segments or return a table whole, converting the chosen language's text to
 * QString on every call. Nothing is cached, and the only state is the language given at
 * construction.
 */
#include "householdnames.h"

#include <cstddef>

namespace {

// One text in both languages; every table below is built from these pairs.
struct Name {
    const char* english;
    const char* chinese;
};

struct MiddleCategory {
    Name name;
    Name leaves[6];
};

// Two middles of six leaves each, the same 4 × 2 × 6 shape as the habit arrays, so one (top,
// middle, leaf) triple addresses a name and its habit alike.
struct TopCategory {
    Name name;
    MiddleCategory middles[2];
};

// Both languages side by side, so that a translation is checked where it is made.
const TopCategory payoutTree[4] = {
    {{"Food", "餐饮"},
     {{{"Groceries", "食品"},
       {{"Vegetables", "蔬菜"},
        {"Fruit", "水果"},
        {"Meat", "肉类"},
        {"Dairy", "奶制品"},
        {"Bread", "面包"},
        {"Drinks", "饮料"}}},
      {{"Eating out", "外出就餐"},
       {{"Breakfast", "早餐"},
        {"Lunch", "午餐"},
        {"Dinner", "晚餐"},
        {"Coffee", "咖啡"},
        {"Snacks", "零食"},
        {"Takeaway", "外卖"}}}}},
    {{"Home", "居家"},
     {{{"Housing", "住房"},
       {{"Rent", "房租"},
        {"Repairs", "维修"},
        {"Furniture", "家具"},
        {"Cleaning", "清洁"},
        {"Garden", "园艺"},
        {"Home insurance", "家财险"}}},
      {{"Utilities", "水电"},
       {{"Electricity", "电费"},
        {"Water", "水费"},
        {"Gas", "燃气费"},
        {"Internet", "网费"},
        {"Phone", "话费"},
        {"Heating", "暖气费"}}}}},
    {{"Transport", "交通"},
     {{{"Public transport", "公共交通"},
       {{"Bus", "公交"},
        {"Metro", "地铁"},
        {"Train", "火车"},
        {"Taxi", "打车"},
        {"Ferry", "轮渡"},
        {"Flights", "机票"}}},
      {{"Car", "汽车"},
       {{"Fuel", "加油"},
        {"Parking", "停车费"},
        {"Tolls", "过路费"},
        {"Car service", "保养"},
        {"Tyres", "轮胎"},
        {"Car wash", "洗车"}}}}},
    {{"Life", "生活"},
     {{{"Health", "医疗"},
       {{"Doctor", "看病"},
        {"Medicine", "药品"},
        {"Dentist", "牙科"},
        {"Glasses", "眼镜"},
        {"Gym", "健身"},
        {"Vitamins", "保健品"}}},
      {{"Leisure", "休闲娱乐"},
       {{"Books", "书籍"},
        {"Cinema", "电影"},
        {"Music", "音乐"},
        {"Sports", "运动"},
        {"Holidays", "旅游"},
        {"Gifts", "礼物"}}}}},
};

// Same shape and segments as payoutTree; Category picks between the two by its payout flag.
const TopCategory incomeTree[4] = {
    {{"Work", "工作"},
     {{{"Salary", "工资"},
       {{"Base pay", "基本工资"},
        {"Overtime", "加班费"},
        {"Bonus", "奖金"},
        {"Allowance", "津贴"},
        {"Commission", "提成"},
        {"Back pay", "补发工资"}}},
      {{"Side jobs", "兼职"},
       {{"Tutoring", "家教"},
        {"Freelance", "自由职业"},
        {"Consulting", "咨询"},
        {"Translation", "翻译"},
        {"Odd jobs", "零工"},
        {"Design", "设计"}}}}},
    {{"Investments", "投资理财"},
     {{{"Interest", "利息"},
       {{"Savings interest", "储蓄利息"},
        {"Deposits", "定期存款"},
        {"Bonds", "国债"},
        {"Loans to friends", "借款利息"},
        {"Current account", "活期存款"},
        {"Other interest", "其他利息"}}},
      {{"Returns", "投资收益"},
       {{"Dividends", "分红"},
        {"Funds", "基金"},
        {"Shares", "股票"},
        {"Rent received", "房租收入"},
        {"Royalties", "稿费"},
        {"Pension fund", "企业年金"}}}}},
    {{"Family", "家庭"},
     {{{"Gifts received", "礼金"},
       {{"Birthday", "生日礼金"},
        {"New Year", "压岁钱"},
        {"Wedding", "结婚礼金"},
        {"Holiday", "节日礼金"},
        {"Red packets", "红包"},
        {"Other gifts", "其他礼金"}}},
      {{"Support", "资助"},
       {{"From parents", "父母资助"},
        {"From children", "子女孝敬"},
        {"Pension", "退休金"},
        {"Benefits", "政府补贴"},
        {"Child benefit", "育儿补贴"},
        {"Scholarship", "奖学金"}}}}},
    {{"Other", "其他"},
     {{{"Sales", "二手转让"},
       {{"Second-hand", "二手物品"},
        {"Old books", "旧书"},
        {"Electronics", "电子产品"},
        {"Clothes", "旧衣物"},
        {"Old furniture", "旧家具"},
        {"Old car", "旧车"}}},
      {{"Refunds", "退款"},
       {{"Tax refund", "退税"},
        {"Insurance payout", "保险理赔"},
        {"Shop returns", "退货"},
        {"Deposit back", "退押金"},
        {"Cashback", "返现"},
        {"Lottery", "彩票中奖"}}}}},
};

// Weight and range of one booking per leaf, in the order of the trees above.
// Weights are per mille of the kind's records, roughly.
const HouseholdNames::Habit payoutHabits[4][2][6] = {
    {{{60, 5, 40}, {40, 5, 30}, {40, 10, 60}, {35, 3, 20}, {40, 2, 8}, {25, 2, 15}},
     {{30, 3, 12}, {50, 8, 25}, {25, 20, 120}, {60, 2, 5}, {30, 1, 6}, {20, 15, 45}}},
    {{{6, 900, 1400}, {1, 50, 600}, {1, 80, 1200}, {6, 5, 40}, {2, 10, 80}, {1, 150, 400}},
     {{4, 40, 150}, {3, 20, 60}, {3, 30, 120}, {4, 30, 50}, {4, 20, 60}, {2, 100, 300}}},
    {{{30, 1, 3}, {35, 2, 5}, {4, 20, 150}, {8, 10, 40}, {1, 5, 15}, {1, 150, 900}},
     {{15, 40, 90}, {12, 2, 15}, {5, 3, 20}, {1, 150, 700}, {1, 300, 600}, {4, 10, 25}}},
    {{{3, 20, 150}, {6, 5, 60}, {1, 50, 400}, {1, 100, 400}, {3, 30, 60}, {3, 10, 40}},
     {{6, 8, 40}, {5, 10, 30}, {3, 1, 15}, {4, 10, 60}, {1, 500, 3000}, {5, 20, 150}}},
};

// Indexed [top-1][middle-1][leaf-1] in step with the trees: incomeHabits[0][0][0] = {40, 3500,
// 6500} belongs to Base pay under Work and Salary, a weight of 40 and bookings of 3500 to 6500
// whole units.
const HouseholdNames::Habit incomeHabits[4][2][6] = {
    {{{40, 3500, 6500},
      {12, 200, 800},
      {3, 1000, 8000},
      {12, 100, 400},
      {6, 200, 1500},
      {2, 100, 1000}},
     {{10, 100, 300}, {8, 200, 1500}, {2, 500, 2000}, {5, 100, 600}, {8, 50, 200}, {5, 200, 1000}}},
    {{{8, 5, 60}, {2, 100, 800}, {2, 100, 600}, {2, 20, 200}, {8, 1, 20}, {2, 5, 50}},
     {{5, 50, 800}, {5, 50, 600}, {5, 50, 1500}, {6, 600, 1200}, {2, 100, 800}, {2, 200, 600}}},
    {{{4, 50, 500}, {2, 200, 2000}, {1, 200, 2000}, {3, 50, 300}, {5, 20, 300}, {2, 20, 200}},
     {{2, 200, 2000},
      {2, 200, 1000},
      {6, 1500, 3000},
      {4, 100, 500},
      {5, 100, 300},
      {1, 500, 3000}}},
    {{{2, 5, 300}, {2, 2, 30}, {1, 50, 800}, {2, 5, 60}, {1, 50, 500}, {1, 500, 5000}},
     {{1, 100, 2000}, {2, 10, 300}, {3, 10, 200}, {1, 50, 500}, {3, 1, 30}, {1, 5, 500}}},
};

// Five entries, so every user gets five money types, in this order.
const Name moneyTypes[] = {
    {"Cash", "现金"},    {"Bank card", "银行卡"},    {"Credit card", "信用卡"},
    {"Savings", "储蓄"}, {"Wallet app", "电子钱包"},
};

// Payout and income remarks are separate lists of different lengths, six here and five below.
const Name payoutRemarks[] = {
    {"weekly shop", "每周采购"},    {"with friends", "和朋友一起"}, {"on sale", "打折买的"},
    {"for the kids", "给孩子买的"}, {"receipt kept", "发票已留"},   {"split the bill", "AA制"},
};

const Name incomeRemarks[] = {
    {"as every month", "每月照常"},
    {"paid late", "晚发了几天"},
    {"year end", "年底"},
    {"in cash", "现金收取"},
    {"into the bank card", "已转入银行卡"},
};

// The login names of HouseholdLedger::UserNames(); admin keeps the name the
// installation gave him.
const struct {
    const char* userName;
    // The name shown for this login, in both languages.
    Name display;
} family[] = {
    {"admin", {"Administrator", "管理员"}},
    {"anna", {"Anna", "王芳"}},
    {"ben", {"Ben", "李强"}},
    {"clara", {"Clara", "李欣然"}},
};

// The literals are stored as UTF-8 bytes, so they are decoded as UTF-8 for the Chinese texts to
// come out right.
QString inLanguage(const Name& name, HouseholdNames::Language language)
{
    return QString::fromUtf8(language == HouseholdNames::Language::Chinese ? name.chinese
                                                                           : name.english);
}

// The array is taken by reference so count is deduced; adding an entry to a table needs no count
// updated anywhere.
template <std::size_t count>
QStringList allInLanguage(const Name (&names)[count], HouseholdNames::Language language)
{
    QStringList texts;
    for (const Name& name : names) {
        texts.append(inLanguage(name, language));
    }
    return texts;
}

}  // namespace

HouseholdNames::HouseholdNames(Language language) : m_language(language) {}

QString HouseholdNames::Category(bool payout, int top, int middle, int leaf) const
{
    const TopCategory& topCategory = (payout ? payoutTree : incomeTree)[top - 1];
    // A zero middle names the top category whatever leaf is, so (2, 0, 5) still gives "Home".
    if (middle == 0) {
        return inLanguage(topCategory.name, m_language);
    }
    const MiddleCategory& middleCategory = topCategory.middles[middle - 1];
    // A zero leaf names the middle: (1, 2, 0) is "Eating out" and (1, 2, 3) is "Dinner".
    return inLanguage(leaf == 0 ? middleCategory.name : middleCategory.leaves[leaf - 1],
                      m_language);
}

HouseholdNames::Habit HouseholdNames::HabitOf(bool payout, int top, int middle, int leaf)
{
    // Any segment outside its range, a zero middle or leaf included, yields the zero-weight
    // default, which pickByWeight never chooses.
    if (top < 1 || top > 4 || middle < 1 || middle > 2 || leaf < 1 || leaf > 6) {
        return {};
    }
    return (payout ? payoutHabits : incomeHabits)[top - 1][middle - 1][leaf - 1];
}

QStringList HouseholdNames::MoneyTypes() const
{
    return allInLanguage(moneyTypes, m_language);
}

QStringList HouseholdNames::Remarks(bool payout) const
{
    return payout ? allInLanguage(payoutRemarks, m_language)
                  : allInLanguage(incomeRemarks, m_language);
}

QString HouseholdNames::DisplayName(const QString& userName) const
{
    for (const auto& member : family) {
        if (userName == QLatin1String(member.userName)) {
            return inLanguage(member.display, m_language);
        }
    }
    // An unknown login comes back unchanged, so a caller can tell there is no display name by
    // comparing the two.
    return userName;
}

QString HouseholdNames::LanguageOption() const
{
    // Only Chinese is written; English gives an empty option, which SetLanguageOption treats as
    // nothing to update.
    return m_language == Language::Chinese ? QStringLiteral("Chinese") : QString();
}
