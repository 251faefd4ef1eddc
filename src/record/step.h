#pragma once

#include <QString>

#include <optional>
#include <utility>

// The answer of one step of handing lines over: done, or why not. Neither can be ignored, so
// no failure goes unseen and no empty text stands for success.
namespace record {

class [[nodiscard]] Step
{
public:
    static Step done() { return Step(QString(), true); }
    static Step failed(const QString &reason) { return Step(reason, false); }

    bool ok() const { return m_ok; }
    // Why not; empty when done.
    const QString &reason() const { return m_reason; }

private:
    Step(const QString &reason, bool ok) : m_reason(reason), m_ok(ok) {}

    QString m_reason;
    bool m_ok;
};

// A step that also gives a value when it is done.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Step failure) : m_failure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    // The step itself: done, or the failure with its reason.
    Step step() const { return ok() ? Step::done() : m_failure; }
    const QString &reason() const { return m_failure.reason(); }

private:
    std::optional<T> m_value;
    Step m_failure = Step::done();
};

} // namespace record
