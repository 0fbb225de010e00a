/* Image widgets: a window of a BMP file in a one-pixel frame that shows the
   selection, and the change of the picture (path CRC, offsets, size). */
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "misc.h"

namespace {

u32 path_crc(const char *file)
{
    return file ? Crc(file, static_cast<u32>(strlen(file))) : 0;
}

u8 transparent_flag(const char *file)
{
    return file && LCD_ImageIsTransparent(file) ? OBJ_TRANSPARENT : 0;
}

/* Clears a rectangle given in signed pixels, cut to the screen first. */
void clear_clipped(int x, int y, int w, int h)
{
    const GuiClip c = GUI_ClipToScreen(x, y, w, h);
    if (c.w > 0 && c.h > 0)
        GUI_DrawBackground(static_cast<u16>(c.x), static_cast<u16>(c.y), static_cast<u16>(c.w),
                           static_cast<u16>(c.h));
}

bool unchanged(const guiImage *image, const char *file, u32 crc, u16 x_off, u16 y_off)
{
    return image->file == file && image->crc == crc && image->x_off == x_off && image->y_off == y_off;
}

void store(guiImage *image, const char *file, u32 crc, u16 x_off, u16 y_off)
{
    image->file = file;
    image->crc = crc;
    image->x_off = x_off;
    image->y_off = y_off;
    image->header.flags = static_cast<u8>((image->header.flags & ~OBJ_TRANSPARENT) | transparent_flag(file));
    GUI_Redraw(&image->header);
}

} // namespace

guiObject_t *GUI_CreateImageOffset(guiImage *image, u16 x, u16 y, u16 width, u16 height, u16 x_off, u16 y_off,
                                   const char *file, guiPressCallback CallBack, const void *cb_data)
{
    gui_clear_record(&image->header, sizeof *image);
    guiObject_t *obj = &image->header;
    obj->box = {x, y, width, height};
    obj->Type = Image;
    obj->flags = transparent_flag(file);
    if (CallBack)
        obj->flags |= OBJ_SELECTABLE;
    image->file = file;
    image->crc = path_crc(file);
    image->x_off = x_off;
    image->y_off = y_off;
    image->callback = CallBack;
    image->cb_data = cb_data;
    connect_object(obj);
    return obj;
}

void GUI_DrawImage(guiObject_t *obj)
{
    const guiImage *image = reinterpret_cast<const guiImage *>(obj);
    const guiBox *box = &obj->box;
    /* the frame one pixel round the picture, as far as it is on the screen */
    clear_clipped(box->x - 1, box->y - 1, box->width + 2, box->height + 2);
    if (image->file)
        LCD_DrawWindowedImageFromFile(box->x, box->y, image->file, static_cast<s16>(box->width),
                                      static_cast<s16>(box->height), image->x_off, image->y_off);
    if (obj == objSELECTED)
        GUI_DrawRectClipped(box->x - 1, box->y - 1, box->width + 2, box->height + 2, 1);
}

u8 GUI_TouchImage(guiObject_t *obj, struct touch *coords, s8 press_type)
{
    (void)coords;
    const guiImage *image = reinterpret_cast<const guiImage *>(obj);
    if (image->callback)
        image->callback(obj, press_type, image->cb_data);
    return 1;
}

void GUI_ChangeImage(guiImage *image, const char *file, u16 x_off, u16 y_off)
{
    const u32 crc = path_crc(file);
    if (unchanged(image, file, crc, x_off, y_off))
        return;
    store(image, file, crc, x_off, y_off);
}

/* Takes the new picture's size as the box's; what the old, larger picture
   (and its frame) covered below and to the right is cleared. */
void GUI_ReplaceImage(guiImage *image, const char *file, u16 x_off, u16 y_off)
{
    const u32 crc = path_crc(file);
    if (unchanged(image, file, crc, x_off, y_off))
        return;
    guiBox *box = &image->header.box;
    u16 w, h;
    if (file && LCD_ImageDimensions(file, &w, &h)) {
        if (h < box->height)
            clear_clipped(box->x - 1, box->y + h + 1, box->width + 2, box->height - h);
        if (w < box->width)
            clear_clipped(box->x + w + 1, box->y - 1, box->width - w, box->height + 2);
        box->width = w;
        box->height = h;
    }
    store(image, file, crc, x_off, y_off);
}
