// A fault of a form description: the line, the component it concerns (empty when none) and what
// is wrong; what() reads "Form description, line <n> (<component>): <message>".
#pragma once

#include <QString>
#include <stdexcept>

class DescriptionError : public std::runtime_error
{
public:
    DescriptionError(int line, const QString &component, const QString &message);
    int line() const { return m_line; }
    QString component() const { return m_component; }
    QString message() const { return m_message; }

private:
    int m_line;
    QString m_component;
    QString m_message;
};
