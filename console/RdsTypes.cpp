/*
 * Two tables of programme type names, one with the RDS names and one with the RBDS names, in the
 * same code order, so the same position gives the name of the same code under either standard.
 * Each table holds 32 names; the RDS editor page picks the RBDS table when asked for US names.
 */
#include "console/RdsTypes.h"

// The RDS names; a PTY code is used directly as the index, from "Not classified" at 0 to "Alarm"
// at the last position.
const std::array<const char*, kPtyCount> RdsPtyNames = {
    "Not classified", "News",           "Current affairs",     "Information",    "Sport",
    "Education",      "Drama",          "Culture",             "Science",        "Varied",
    "Pop",            "Rock",           "Easy listening",      "Light classics", "Serious classics",
    "Other music",    "Weather",        "Finance",             "Children s programs",
    "Social affairs", "Religion",       "Phone in",            "Travel",         "Leisure",
    "Jazz music",     "Country music",  "National music",      "Oldies music",   "Folk music",
    "Documentary",    "Alarm test",     "Alarm",
};

// The RBDS names; the same positions as above, so a PTY code read from the decoder indexes either
// table.
const std::array<const char*, kPtyCount> RbdsPtyNames = {
    "Not Classified",   "News",          "Information",      "Sports",          "Talk Call",
    "Rock",             "Classic Rock",  "Adult Hits",       "Soft Rock",       "Top 40",
    "Country",          "Oldies",        "Soft",             "Nostalgia",       "Jazz",
    "Classical",        "Rhythm and Blues", "Soft R&B",      "Foreign Language", "Religious Music",
    "Religious Talk",   "Personality",   "Public",           "College",         "24-Unassigned",
    "25-Unassigned",    "26-Unassigned", "27-Unassigned",    "28-Unassigned",   "Weather",
    "Emergency Test",   "Emergency",
};
