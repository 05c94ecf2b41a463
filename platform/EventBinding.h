// How a form description binds a handler to an event property of one event type: a published
// method of the form that fits the event's signature becomes the event's value, a callback that
// calls the method on the form while the form lives.
#pragma once

#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>

class EventBinding
{
public:
    EventBinding() = default;

    // The binding of Event, a std::function<R(QObject *sender, Args...)>. A method fits when it
    // takes the same parameters (a reference parameter as a reference, so that what the handler
    // writes reaches the caller) and, unless R is void, returns R. signature is how a fitting
    // handler is written, for the error about one that does not fit.
    template<class Event>
    static EventBinding of(const QString &signature)
    {
        return make(static_cast<Event *>(nullptr), signature);
    }

    bool isValid() const { return bool(m_fits); }
    QString signature() const { return m_signature; }
    bool fits(const QMetaMethod &method) const { return m_fits && m_fits(method); }
    // The event's value that calls method on form; calling it after form is gone does nothing
    // (and returns R's default).
    QVariant bind(QObject *form, const QMetaMethod &method) const { return m_bind(form, method); }

private:
    template<class A>
    static bool parameterFits(const QMetaMethod &method, int index)
    {
        if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
            const QByteArray name = QMetaType::fromType<std::remove_reference_t<A>>().name();
            return method.parameterTypeName(index) == QMetaObject::normalizedType(name + '&');
        } else {
            return method.parameterMetaType(index) == QMetaType::fromType<std::decay_t<A>>();
        }
    }

    template<class R, class... Args>
    static EventBinding make(std::function<R(QObject *, Args...)> *, const QString &signature)
    {
        using Event = std::function<R(QObject *, Args...)>;
        EventBinding binding;
        binding.m_signature = signature;
        binding.m_fits = [](const QMetaMethod &method) {
            if (method.parameterCount() != int(sizeof...(Args)) + 1 || !parameterFits<QObject *>(method, 0))
                return false;
            [[maybe_unused]] int index = 1;
            const bool argumentsFit = (parameterFits<Args>(method, index++) && ...);
            if constexpr (std::is_void_v<R>)
                return argumentsFit;
            else
                return argumentsFit && method.returnMetaType() == QMetaType::fromType<R>();
        };
        binding.m_bind = [](QObject *form, const QMetaMethod &method) {
            const QPointer<QObject> target = form;
            const int index = method.methodIndex();
            Event event = [target, index](QObject *sender, Args... args) -> R {
                if constexpr (std::is_void_v<R>) {
                    void *argv[] = {nullptr, &sender, const_cast<void *>(static_cast<const void *>(&args))...};
                    if (target)
                        QMetaObject::metacall(target.data(), QMetaObject::InvokeMetaMethod, index, argv);
                } else {
                    R result{};
                    void *argv[] = {&result, &sender, const_cast<void *>(static_cast<const void *>(&args))...};
                    if (target)
                        QMetaObject::metacall(target.data(), QMetaObject::InvokeMetaMethod, index, argv);
                    return result;
                }
            };
            return QVariant::fromValue(event);
        };
        return binding;
    }

    QString m_signature;
    std::function<bool(const QMetaMethod &)> m_fits;
    std::function<QVariant(QObject *, const QMetaMethod &)> m_bind;
};
