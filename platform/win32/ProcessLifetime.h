// The platform's own registries (windows, messages, surfaces, resources...)
// are made on first use and never destroyed: the game's globals reach them
// from their destructors when the process exits, and static destructors run
// in no order that one global could rely on.
#pragma once

template <class T>
T& ProcessLifetime()
{
    static T* const object = new T();
    return *object;
}
