// The entry checks: which check each entry runs, and what it tests, is the input table's.
#include "app/mainwindow.h"

#include <QLineEdit>

namespace ostrevan {

void 主界面::attachChecks() {
    for (const InputRow& row : inputTable()) {
        if (row.check == EntryCheck::None)
            continue;
        checks.attach(*fieldsOf(row.input).entry, valueOf(row.input),
                      [this, entry = row.input] { return runCheck(entry); });
    }
}

bool 主界面::runCheck(Input entry) {
    const Input tested = testedInput(entry);
    TextValue& value = valueOf(tested);
    if (passesCheck(inputRow(entry).check, value.get())) {
        // The growth days belong to the sowing date shown.
        if (entry == Input::SowingDate)
            countGrowthDays();
        return true;
    }
    value.setQuietly(QString());
    checks.giveFocus(*fieldsOf(tested).entry);
    return false;
}

bool 主界面::valuetestArea() {
    return runCheck(Input::Area);
}
bool 主界面::valuetestN() {
    return runCheck(Input::Nitrogen);
}
bool 主界面::valuetestP() {
    return runCheck(Input::Phosphorus);
}
bool 主界面::valuetestK() {
    return runCheck(Input::Potassium);
}
bool 主界面::valuetestCa() {
    return runCheck(Input::Calcium);
}
bool 主界面::valuetestOM() {
    return runCheck(Input::OrganicMatter);
}
bool 主界面::valuetestpH() {
    return runCheck(Input::PH);
}
bool 主界面::valuetest播种日期() {
    return runCheck(Input::SowingDate);
}
// Both variety entries run this check, and both test the peanut variety.
bool 主界面::valuetest种植品种() {
    return runCheck(Input::PeanutVariety);
}

} // namespace ostrevan
