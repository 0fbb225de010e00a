/* What the toolkit's own modules share beyond gui.h: lists set aside while a
   scrollable builds or draws its rows, and the refresh from a given object. */
#ifndef VELMORA_GUI_GUI_PRIVATE_H
#define VELMORA_GUI_GUI_PRIVATE_H

#include "gui/gui.h"

/* Makes head the current list of objects (the one connect_object appends
   to, removal unlinks from and drawing walks) and sets the current one
   aside; returns the list set aside. Lists are set aside one at a time. */
guiObject_t *gui_set_list_aside(guiObject_t *head);
/* Puts the list set aside back as the current one; returns the list that
   was current until then. */
guiObject_t *gui_put_list_back(guiObject_t *aside);
/* The list set aside at the moment, or none. */
guiObject_t *gui_list_aside(void);

/* Clears a widget record before a widget is made in it; a record that
   still holds a live widget has that widget removed first, so neither the
   list nor the key chain keeps the old one. */
void gui_clear_record(guiObject_t *obj, size_t size);

/* Selectable and not hidden: what a selection walk may stop at. */
inline bool gui_can_select(const guiObject_t *obj)
{
    return (obj->flags & (OBJ_SELECTABLE | OBJ_HIDDEN)) == OBJ_SELECTABLE;
}

/* Clears the hidden dirty objects, then draws the dirty ones, from start
   to the end of start's list; a scrollable met on the way refreshes its
   own rows the same way. */
void gui_refresh_from(guiObject_t *start);

#endif
