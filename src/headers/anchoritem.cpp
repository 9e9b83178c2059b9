#include "headers/anchoritem.h"

AnchorItem::AnchorItem() {}
