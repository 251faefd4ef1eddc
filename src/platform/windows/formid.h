#pragma once

#include <QHashFunctions>
#include <QString>

class FormTable;

// The name of one of the program's windows, as the form registry knows it. Made only by the
// program's own table of names (FormTable, forms/formnames.h), so a misspelt window does not
// compile and no registry call takes a bare string. Its text is asked for by name(), never
// taken by a conversion, and ids compare only with ids.
class FormId
{
public:
    const QString &name() const noexcept { return m_name; }

    friend bool operator==(const FormId &a, const FormId &b) noexcept { return a.m_name == b.m_name; }
    friend size_t qHash(const FormId &id, size_t seed = 0) noexcept { return qHash(id.m_name, seed); }

private:
    friend class FormTable;
    explicit FormId(const QString &name) : m_name(name) {}

    QString m_name;
};
