#pragma once
// The image list: items, their collection and the component that owns them.
#include "engine/graphics/image_list_collection.h"
#include "engine/graphics/image_list_item.h"
#include "engine/graphics/tide_image_list.h"
