#include "fetch/page_links.h"
