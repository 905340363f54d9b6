#include "fetch/sitemap.h"
