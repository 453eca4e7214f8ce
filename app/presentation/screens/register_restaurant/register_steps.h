#pragma once

// The registration's step pages and the three steps they hold.
#include "presentation/screens/register_restaurant/picker_field.h"
#include "presentation/screens/register_restaurant/step_basic_info.h"
#include "presentation/screens/register_restaurant/step_important_info.h"
#include "presentation/screens/register_restaurant/step_location.h"
#include "presentation/screens/register_restaurant/step_pages.h"
