// The drawing wrappers in one include: GDI objects, image lists and device contexts.
#pragma once

#include "fw/Dc.h"
#include "fw/GdiObject.h"
#include "fw/ImageList.h"
#include "fw/Types.h"
