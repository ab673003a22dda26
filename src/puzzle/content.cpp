#include "puzzle/content.h"

// The puzzle's content: the fill and the 58 clues. The fill was built with
// tools/fill/ (see tools/fill/README.md); every answer is in the Debian word
// lists named there (tools/fill/wordlists.txt).
namespace tavik::puzzle {

const std::array<std::string_view, 13> solution_grid{
    "##SOOT#CURB##",  // row 1
    "#FORGE#USUAL#",  // row 2
    "PLIERS#TENSES",  // row 3
    "AIR#ETHER#TAP",  // row 4
    "SEE###E###EVE",  // row 5
    "TREE#RAG#USED",  // row 6
    "###AMATEUR###",  // row 7
    "HART#WET#NEST",  // row 8
    "ALE###R###SHE",  // row 9
    "LIT#LISTS#TIE",  // row 10
    "TAILOR#UNBEND",  // row 11
    "#SNARK#GOOEY#",  // row 12
    "##ADDS#SWAM##",  // row 13
};

const std::array<std::string_view, 29> across_clue_texts{
    "Smut",                             //  1 SOOT
    "Restrain",                         //  5 CURB
    "Blacksmith's workshop",            //  9 FORGE
    "Customary",                        // 10 USUAL
    "Gripping tool",                    // 12 PLIERS
    "Tightens up",                      // 13 TENSES
    "Kind of \"bag\" in a modern car",  // 15 AIR
    "Early anesthetic",                 // 16 ETHER
    "Faucet",                           // 18 TAP
    "Notice",                           // 19 SEE
    "Night before",                     // 20 EVE
    "Oak or elm",                       // 21 TREE
    "Scrap of cloth",                   // 23 RAG
    "Secondhand",                       // 25 USED
    "Non-professional",                 // 26 AMATEUR
    "Male deer",                        // 27 HART
    "Damp",                             // 30 WET
    "Bird's home",                      // 31 NEST
    "Pub drink",                        // 35 ALE
    "That woman",                       // 36 SHE
    "Ignited",                          // 37 LIT
    "Inventories",                      // 38 LISTS
    "Draw",                             // 42 TIE
    "Suit maker",                       // 43 TAILOR
    "Straighten",                       // 45 UNBEND
    "Snide sarcasm",                    // 47 SNARK
    "Sticky",                           // 48 GOOEY
    "Tots up",                          // 49 ADDS
    "Did the crawl",                    // 50 SWAM
};

const std::array<std::string_view, 29> down_clue_texts{
    "Evening social",      //  1 SOIREE
    "Mine find",           //  2 ORE
    "Fairy-tale brute",    //  3 OGRE
    "Exam",                //  4 TEST
    "Adorable",            //  5 CUTE
    "Consumer",            //  6 USER
    "Sprint",              //  7 RUN
    "Moistens a roast",    //  8 BASTES
    "Aviator",             //  9 FLIER
    "Depart",              // 11 LEAVE
    "Bygone",              // 12 PAST
    "Raced",               // 14 SPED
    "Radiators",           // 17 HEATERS
    "Dine",                // 22 EAT
    "Uncooked",            // 23 RAW
    "Obtain",              // 24 GET
    "Ornamental vase",     // 25 URN
    "Stop",                // 27 HALT
    "Assumed name",        // 28 ALIAS
    "Part of the eye",     // 29 RETINA
    "High regard",         // 32 ESTEEM
    "Glossy",              // 33 SHINY
    "Set up for a drive",  // 34 TEED
    "Nobleman",            // 38 LORD
    "Annoys",              // 39 IRKS
    "Pulls hard",          // 40 TUGS
    "Winter flakes",       // 41 SNOW
    "Young fellow",        // 44 LAD
    "Constrictor",         // 46 BOA
};

}  // namespace tavik::puzzle
