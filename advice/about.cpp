#include "advice/about.h"

#include "advice/texts.h"
#include "common/identity.h"
#include "common/strings.h"

namespace ostrevan {

const QString abouttext = fillTemplate(texts::aboutTemplate(), {app_name, QString::number(证书号)});

} // namespace ostrevan
