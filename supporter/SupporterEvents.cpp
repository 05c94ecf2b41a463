/*
 * Registers both callback types with the description reader under their signature text, so that
 * descriptions can bind them.
 */
#include "SupporterEvents.h"

#include "DescriptionReader.h"

void RegisterSupporterEvents()
{
    DescriptionReader::registerEvent<PCIEvent>(QStringLiteral("QString (QObject *Sender, int CardIndex)"));
    DescriptionReader::registerEvent<CalibEvent>(
        QStringLiteral("QString (QObject *Sender, quint8 Channel, bool &ItsAllBad)"));
}
