#pragma once
// Tells whoever holds a piece made on first use (the cutscene player, the dialog display, the graphical effects,
// the messages, the console, the GUI root) that it has been made, so that the holder never asks whether it exists
// yet. The piece tells the notice from its constructor; a holder subscribes once, when it is made itself, and hears
// at once of a piece made before it. Most pieces and their holders are singletons and live for good, so they never
// unsubscribe. A piece that goes before the program ends (the GUI root deletes itself and its tree at clean-up)
// tells the notice null as it goes, so that holders outside it drop what went with it; a holder that may go
// earlier than the notice's pieces unsubscribes.

#include "Utils/CSubscribers.h"

#include <utility>

template <typename T> class CMadeNotice
{
public:
    using Subscriber = typename CSubscribers<T*>::Subscriber;
    using Token = typename CSubscribers<T*>::Token;

    static Token Subscribe(Subscriber subscriber)
    {
        if (Made())
            subscriber(Made());
        return Subscribers().Subscribe(std::move(subscriber));
    }

    static void Unsubscribe(Token token) { Subscribers().Unsubscribe(token); }

    // Null when the piece goes.
    static void Tell(T* made)
    {
        Made() = made;
        Subscribers().Tell(made);
    }

private:
    static T*& Made()
    {
        static T* made = nullptr;
        return made;
    }

    // Never freed: a piece may still be made while the program's statics are torn down.
    static CSubscribers<T*>& Subscribers()
    {
        static auto* subscribers = new CSubscribers<T*>;
        return *subscribers;
    }
};
