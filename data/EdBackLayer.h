// One background layer of a stage: an image (under bmp\back\) or a colour,
// scrolled at its own speed behind or in front of the characters.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <string>

class cEdBackLayer : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdBackLayer() { Init(); }

    // Files of version 61 and older lack some numbers and hold two dropped
    // ints; the numbers they lack keep their defaults.
    void RegisterMembers(int version) override;
    bool operator==(const cEdBackLayer& other) const { return EqualRecord(other); }
    void Init();

    int32_t m_bShowFirst = 1;  // shown from the start
    int32_t m_bUseColor = 0;   // filled with m_nColor instead of the image
    int32_t m_nColor = 16;     // palette index 16..207
    int32_t m_bFront = 0;      // drawn in front of the characters
    double m_dScrollX = 0.1;   // scroll speed; 1.0 moves with the player
    double m_dScrollY = 0.1;
    int32_t m_bAutoScrollX = 0;
    int32_t m_bAutoScrollY = 0;
    std::string m_strFile;     // image file
    double m_dOffsetX = 0;     // auto-scroll offset (pixels), advanced by the game
    double m_dOffsetY = 0;
};
