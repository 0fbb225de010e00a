/* A page's return callback for tests of pages that go back where they were
   opened from: it counts its calls and keeps the page it was given. */
#ifndef VELMORA_PAGE_RETURN_H
#define VELMORA_PAGE_RETURN_H

inline int returned;
inline int returned_with;

inline void return_page(int page)
{
    returned++;
    returned_with = page;
}

#endif
