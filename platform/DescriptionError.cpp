/*
 * Formats what() from the line, the component in parentheses when it is not empty, and the
 * message, and keeps all three for the accessors.
 */
#include "DescriptionError.h"

DescriptionError::DescriptionError(int line, const QString &component, const QString &message)
    : std::runtime_error(QStringLiteral("Form description, line %1%2: %3")
                             .arg(line)
                             .arg(component.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(component))
                             .arg(message)
                             .toStdString())
    , m_line(line)
    , m_component(component)
    , m_message(message)
{
}
