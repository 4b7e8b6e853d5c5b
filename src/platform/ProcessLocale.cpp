#include "platform/ProcessLocale.h"

#include <QLocale>

namespace platform {

namespace {
bool namesALocale(const QString &value)
{
    if (value.isEmpty()) return false;
    const QString name = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return name != QLatin1String("C") && name != QLatin1String("POSIX");
}
}  // namespace

bool environmentChoosesLocale(const QProcessEnvironment &environment)
{
    // LC_ALL, when set, overrides every category, as the C library reads it.
    const QString all = environment.value(QStringLiteral("LC_ALL"));
    if (!all.isEmpty()) return namesALocale(all);
    for (const char *name : {"LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANG"})
        if (namesALocale(environment.value(QLatin1String(name)))) return true;
    return false;
}

void applyProcessLocale()
{
    if (environmentChoosesLocale()) return;
    if (QLocale() != QLocale::system()) return;  // the host chose a default of its own
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

}  // namespace platform
