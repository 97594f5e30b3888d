// The skin a folder holds: face\skin\skin.ini names, per skin item, what the engine draws for a
// window bound to that item (see content/face/make_skin.py for the keys), and the pictures it uses.
#pragma once
#include <windows.h>

#include <map>
#include <string>

enum class SkinKind { None, Frame, Button, Text };

struct SkinPicture {
    HBITMAP bitmap = nullptr;  // 32-bit, premultiplied alpha; owned by the skin
    int width = 0;
    int height = 0;
};

struct SkinItem {
    SkinKind kind = SkinKind::None;
    SkinPicture picture;
    int states = 1;       // states side by side: normal, hover, pressed or checked, disabled
    int margin = 0;       // corners kept unstretched
    bool iconLayout = false;  // picture unstretched at the left, caption beside it
    bool hasCaption = false;  // an empty caption keeps the control's own text
    std::string caption;
    COLORREF text[4] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128)};
    int fontHeight = 12;
    bool bold = false;
    std::string badge;
    COLORREF body = RGB(240, 240, 240);
    POINT title = {8, 4};
    // A frame with a band: the header band (this many pixels) takes the place of the system
    // caption above the client area, so that a dialog's controls stay where its layout put them.
    int band = 0;
};

class SkinLook {
public:
    ~SkinLook();
    // Reads <folder>\skin\skin.ini; a folder without one leaves the skin empty.
    void Load(const std::string& folder);
    // The item's look, or nullptr when the skin does not name it. Its picture is read on the
    // first look: most items of a skin are not on screen at the start.
    const SkinItem* Find(const std::string& item);

private:
    SkinPicture Picture(const std::string& file);

    std::string m_folder;
    std::map<std::string, SkinItem> m_items;
    std::map<std::string, SkinPicture> m_pictures;
    std::map<std::string, std::string> m_unreadPictures;  // item name -> picture file
};
