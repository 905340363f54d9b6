#include "fetch/robots_txt.h"
