/* A small number (a row, a channel, an element, an action) carried in the
   data pointer of a widget's or key handler's callback, and back. */
#ifndef VELMORA_PAGES_COMMON_PAGE_DATA_H
#define VELMORA_PAGES_COMMON_PAGE_DATA_H

#include <cstdint>

inline void *PAGE_Data(int i)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(i));
}

inline int PAGE_FromData(const void *data)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

#endif
