/*
 * One process-wide signal hub, created on the first instance call.
 */
#include "JumperClicks.h"

JumperClicks &JumperClicks::instance()
{
    static JumperClicks clicks;
    return clicks;
}
