// The entry checks are EntryChecks', which runs them from the input table; here they are wired to
// the window's fields at start.
#include "app/mainwindow.h"

#include <QLineEdit>

namespace ostrevan {

void 主界面::attachChecks() {
    checks.attach([this](Input input) {
        const InputFields fields = fieldsOf(input);
        return EntryChecks::Field{fields.entry ? *fields.entry : nullptr, fields.value};
    });
    // The growth days belong to the sowing date shown, whether or not its check is still on.
    checks.whenPassedOrUnchecked(Input::SowingDate, [this] { countGrowthDays(); });
}

bool 主界面::valuetestArea() {
    return checks.check(Input::Area);
}
bool 主界面::valuetestN() {
    return checks.check(Input::Nitrogen);
}
bool 主界面::valuetestP() {
    return checks.check(Input::Phosphorus);
}
bool 主界面::valuetestK() {
    return checks.check(Input::Potassium);
}
bool 主界面::valuetestCa() {
    return checks.check(Input::Calcium);
}
bool 主界面::valuetestOM() {
    return checks.check(Input::OrganicMatter);
}
bool 主界面::valuetestpH() {
    return checks.check(Input::PH);
}
bool 主界面::valuetest播种日期() {
    return checks.check(Input::SowingDate);
}
// Both variety entries run this check, and both test the peanut variety.
bool 主界面::valuetest种植品种() {
    return checks.check(Input::PeanutVariety);
}

} // namespace ostrevan
