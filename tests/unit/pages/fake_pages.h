/* A page table for framework tests: every page built as a stand-in that
   records its calls and shows its name as a header, the menu as it is. */
#ifndef VELMORA_FAKE_PAGES_H
#define VELMORA_FAKE_PAGES_H

#include <array>
#include <utility>
#include <vector>

#include "pages/128x64x1/pages.h"

/* One call of a stand-in page: 'i' init (with its argument), 'e' event,
   'x' exit. */
struct PageCall {
    int id;
    char what;
    int arg;
    bool operator==(const PageCall &) const = default;
};

inline std::vector<PageCall> page_calls;
/* A selectable row each stand-in page shows under its header. */
inline guiLabel fake_row;

inline void fake_row_press(guiObject_t *, s8, const void *) {}

template <int ID>
void fake_init(int arg)
{
    page_calls.push_back({ID, 'i', arg});
    PAGE_ShowHeader(PAGE_NAMES[ID]);
    GUI_CreateLabelBox(&fake_row, 0, 20, 60, 12, &labelDesc, nullptr, fake_row_press, "row");
    GUI_SetSelected(&fake_row.header);
}

template <int ID>
void fake_event()
{
    page_calls.push_back({ID, 'e', 0});
}

template <int ID>
void fake_exit()
{
    page_calls.push_back({ID, 'x', 0});
}

template <size_t... I>
constexpr std::array<page, PAGEID_LAST> fake_table(std::index_sequence<I...>)
{
    return {{page{fake_init<I>, fake_event<I>, fake_exit<I>, PAGE_NAMES[I]}...}};
}

/* Puts the stand-in table in place for its lifetime. */
class FakePages {
public:
    FakePages() : table_(fake_table(std::make_index_sequence<PAGEID_LAST>()))
    {
        table_[PAGEID_MENU] = {PAGE_MenuInit, nullptr, PAGE_MenuExit, PAGE_NAMES[PAGEID_MENU]};
        page_calls.clear();
        old_ = PAGE_SetTable(table_.data());
    }
    ~FakePages() { PAGE_SetTable(old_); }
    FakePages(const FakePages &) = delete;
    FakePages &operator=(const FakePages &) = delete;

private:
    std::array<page, PAGEID_LAST> table_;
    const page *old_;
};

#endif
