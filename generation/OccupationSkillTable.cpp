/*
 * Holds the occupation skill table as rows of text in a small action language, parses every row
 * once into action lists, and runs the list that fits a character during generation. TOccParser
 * turns one row into TOccActions and throws TOccTableError on any malformed text. ParsedTable
 * sends each code to its written row, following kRepeatedRows, and keeps it only for the steps
 * whose code ranges include that code. RunOccupationSkillRow takes the parent or the own
 * occupation code, looks up that step's row, and lets TOccRun perform the actions. TOccRun's
 * results go into the character and into the per-step weapon table, flags and candidate list in
 * TGenerationState.
 */
#include "generation/OccupationSkillTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>

#include "generation/Generator.h"
#include "model/Random.h"
#include "rules/Languages.h"
#include "rules/SkillPickers.h"
#include "rules/Skills.h"

namespace {

// One written row: an occupation code and its action text. Should a code appear twice, the map
// emplace in ParsedTable keeps the first row, and OccupationSkillRowText also returns the first.
struct TOccRowText {
  int Code;
  const char* Text;
};

// The written rows, in the action language described in the header: a
// skill number with the multipliers of step 32 / step 33 (one value for both,
// "-" for a step that does not take the action); Acting, Seamanship; farm,
// animal, instrument; script, any script, lang, its script; kin and mult
// multipliers; the weapon picks wc, wv (with "+": step 32 picks for the
// character too) and w4, w6, w8 at m / m+1; Tc=s/n table entries; d100{},
// if {}, one of, three of and by arms.
const TOccRowText kOccupationSkillRows[] = {
    {1, "352 2/4, 386 3, 415 1, 420 1/2, farm 1/3"},
    {2, "352 2/3, 386 3, 415 1, d100{1-50: 355 1/2; 51-80: 359 1/2; 81-100: 357 1/2}"},
    {3, "53 -/4, 386 3, 415 1, 396 1"},
    {4, "352 2/3, 386 3, 415 1, 420 1/2, farm 1/2"},
    {5, "352 2/4, 386 3, 415 1, 420 1/2, farm 1/3, farm 1/3"},
    {6, "352 2/3, 386 3, 415 1, 420 1/2"},
    {7,
     "if Culture != 1 {352 2/3, 386 3, 415 1, 420 1/2}, one of "
     "{353,354,375,382,383,384,385,387,389,394,396,398,400,401,403,405,407,408,415,417,419,421}: "
     "{353: 353 1/3, 396 1/2, 405 1; 354: 354 1/3, 554 1/2; 375: 375 1/3; 382: 382 1/3, 396 1/2; "
     "383: 383 1/3, 421 1/2; 384: 384 1/3, 387 1/2; 385: 385 1/3, 405 1/2; 387: 387 2/3; 389: 389 "
     "1/3, 401 1/2; 394: 394 1/3, 385 1/2, 353 1; 396: 396 1/3, 353 1/2; 398: 398 1/3, 403 1/2, "
     "405 1; 400: 400 1/3, 403 1/2; 401: 401 1/3, 389 1/2; 403: 403 1/3, 405 1/2; 405: 405 1/3, "
     "398 1; 407: 407 1/3, 353 1/2, 396 1; 408: 408 1/3, 396 1/2; 415: 415 1/3, 397 1/2; 417: 417 "
     "1/3, 413 2/3, 393 2/3; 419: wc+, wc+, wc+, wc+, wc+, 552 -/5, 408 1/2; 421: 421 1/3, 397 "
     "1/2}"},
    {8, "352 2/4, 386 3, 415 1, 420 1/2, farm 1/3, farm 1/2"},
    {9, "animal 1/4, animal 1/3, animal 1/3, 397 1/2, if 354 known {554 1/2}"},
    {10, "72 -/4, 53 -/4, 560 3/4"},
    {11, "384 1/4, 402 1/2, 387 2/3, script 1"},
    {12, "53 -/4, 386 3/5, 396 1/2"},
    {13, "53 -/4, 386 3, 415 1, 396 1"},
    {14, "352 2/3, 420 1/2, farm 1/2, farm 1/2"},
    {15, "390 2/5, Seamanship 1/4, 420 1/2, 409 1/2, 412 1/2"},
    {16, "53 -/2, 395 1/2, 582 3/4, 573 4/5, 587 1/2, 552 -/4"},
    {18, "Acting 1/3, 1 1/3, 53 -/4, 72 -/4, 5 1/3, 71 -/3"},
    {19, "2 -/5, 390 2/3, Seamanship 1/2"},
    {20, "560 3/-"},
    {21, "379 1/4, 588 1/3, 573 4/5, 396 1/2"},
    {22, "392 1/4, 402 1/2, script 1, lang kin, its script 1"},
    {23, "script 1, lang kin, its script 1, any script 1, 402 1/2, 387 2/3"},
    {24, "401 1/2, 383 1/2, 403 1/2"},
    {25, "554 1/4, 354 1/3, 587 1/3, 383 1/2"},
    {26, "352 2/4, 420 1/3, farm 1/3, farm 1/3"},
    {27, "2 -/5, 383 1/3, 389 1/2"},
    {28, "421 1/4, 400 1/3, 387 2/3, 397 1/2"},
    {29, "401 1, 383 1, 403 1"},
    {30, "383 1/3, 416 1/4, 421 1/3, 413 2/3"},
    {32, "396 1/4, 353 1/2, 402 1/2, 408 1/2, script 1"},
    {33, "353 1/4, 392 1/-, 402 1/3, 396 1/3, 405 1/2, 408 1/2, script 1"},
    {34, "381 1/4, 384 1/3, 392 1/-, 402 1/3, 387 1/3, 414 1/2, script 1"},
    {35, "392 1/4, 402 -/2, script 1"},
    {36,
     "55 -/4, 392 1/4, 402 1/2, script 1, by convocation {1: 5 1/3, 394 1/3, 398 1/3, 253 -/1; 2: "
     "353 1/3, 386 3/4, 403 1, 419 1, 262 -/1; 3: 400 1/3, 403 1/3, 405 1/2, 419 1/2, 252 -/1; 4: "
     "352 2/3, animal 1/2, 396 1/3, 388 1/2, 393 2/3, 408 1/2, 413 2/3, 417 1/2, 260 -/1; 5: "
     "Seamanship 1/2, 9 1/4, 409 1/2, 390 2/3, 382 1/2, 272 -/1; 6: 55 -/5, 387 2/4, 410 1/3, 414 "
     "1/3, 255 -/1}"},
    {37,
     "three of {383,384,385,390,391,393,394,396,397,400,401,405,408,412,413,415,416,419,421} "
     "mult/3, 353 1/2, 403 1/2, script 1"},
    {38, "416 1/3, 413 2/3, 383 1/2, 403 1/2"},
    {39, "415 1/4, 397 1/3, 398 1/2, script 1"},
    {40, "instrument 1/3, 54 -/4, 53 -/5, 73 -/4, 3 2/4, script 1"},
    {41, "388 1/4, 383 1/2, 353 1/2, 407 1/2, script 1"},
    {42, "394 1/4, 385 1/2, 353 1/2, script 1"},
    {43, "392 1/4, 73 -/4, 71 -/4, instrument 1/4, instrument 1/3, instrument 1/3, script 1"},
    {44,
     "399 1, 395 1/4, 387 2/3, 3 2/3, instrument 1/2, 408 1/2, wc, wc, wc, 71 -/4, 72 -/4, 53 -/4, "
     "script 1, lang kin"},
    {45, "397 1/4, 415 1/2, 353 1/2"},
    {46, "382 1/4, 386 3/4, 72 -/4, 53 -/4, lang kin, script 1"},
    {47, "398 1/4, 403 1/3, 405 1/2, script 1"},
    {48, "script 1, any script 1, 397 1/3, 384 1/2, 387 2/3"},
    {49, "573 4/5, 560 3/4, 8 -/4, 52 -/5, 53 -/4, 5 1/4, 400 1/3, 1 1/2"},
    {50, "399 1/4, 72 -/5, 53 -/5, 71 -/5, script 1, lang kin"},
    {51, "400 1/4, 403 1/3, 383 1/2, script 1"},
    {52, "401 1/4, 383 1/3, 389 1/3, 402 1/2, script 1"},
    {53, "399 1/2, 72 -/5, 53 -/4, 402 1/3, wv, script 1, lang kin"},
    {54, "403 1/4, 405 1/2, 419 1/2"},
    {55, "404 1/4, 389 1/3, 352 2/3, script 1"},
    {56, "405 1/4, 389 1/3, 383 1/2, 403 1/2, 398 1"},
    {57, "354 1/4, 397 1/3, 554 1/4"},
    {58, "407 1/4, 353 1/3, 396 1/3, 388 1, script 1"},
    {59, "408 1/4, 396 1/3, 353 1/3, script 1"},
    {60, "wv, 409 1/4, Seamanship 1/3, 384 1/3, 387 2, 420 1/4, 412 1/2, 402 1/2, script 1"},
    {61, "385 1/4, 394 1/2, 405 1/2"},
    {62, "405 1/3, 386 3/4, 413 2/3, 390 2/3, 396 1"},
    {63, "Seamanship 1/4, 2 -/5, 573 4/5, 560 3/4, 390 2/3, 420 1/2, 409 1/2, 412 1/2"},
    {64, "412 1/4, 383 1/3, 416 1/3, 403 1/2, 402 1/2, Seamanship 1/2, script 1"},
    {65, "415 1/3, 397 1/3, 383 1/2"},
    {66, "Acting 1/4, 71 -/4, instrument 1/3, 73 -/4, 387 2/3"},
    {67, "416 1/4, 413 2/3, 383 1/3"},
    {68, "419 1/4, wc m/-, wc m/-, 403 1/3, 391 1/3, 405 1/2, wv -/m+1, wv -/m+1"},
    {69, "383 1/4, 421 1/4, 403 1/2, 397 1/2"},
    {70, "559 3/4, 560 3/4, 568 3/4, 591 3/4, 393 2/3, 413 2/3, 395 1, 408 1/2"},
    {71, "wc, wc, wc, wc, wc, 393 2/3, 413 2/3, 395 1, 408 1/2"},
    {72, "wc, wc, wc, wc, 393 2/3, 413 2/3, 408 1/2"},
    {73, "598 2/4, 599 2/4, 603 3/4, T13=598+599+603/3, wv+"},
    {74,
     "w6 m/5, w6 m/5, w6 m/4, w6 m/4, w4 m/4, 408 1, 552 -/4, 419 1/2, 403 1/2, 421 1/2, 397 1"},
    {75, "wc, wc, wc, wc, wc, 552 -/5, 408 1/2"},
    {76,
     "74 -/4, 72 -/4, 53 -/4, 55 -/4, 71 -/3, 392 1/3, 388 1/2, 408 1/2, 399 1/2, 387 2, if Deity "
     "1..10 {395 1/2}, script 1, by Deity {1: 551 -/6, 552 -/4, 577 3/4, 574 4/5, w4 3/4, 395 1/3, "
     "125 -/3, 103 kin, 273 1; 2: 54 3/4, 3 2/3, 402 1/2, instrument 1/2, 407 1/2, 116 kin, 273 1, "
     "lang kin/4, its script 1; 3: 380 1/4, 387 2/3, 408 1/3, 414 1/2, 396 1/2, 112 -/3, 118 kin, "
     "259 1; 4: 551 -/6, 552 -/4, 560 3/4, w6 m/4, w4 m/4, 395 1/3, 108 kin, 259 1; 5: 560 3/4, "
     "388 1/3, 397 1/2, 421 1/2, 414 1/2, 120 -/3, 264 -/1; 6: 551 -/6, 552 -/5, 8 -/5, 560 3/4, 1 "
     "1/3, 5 1/2, 400 1/2, 106 kin, 263 1; 7: 352 2/4, animal 1/3, 396 1/3, 408 1/3, 420 1/3, 415 "
     "1/2, 108 kin, 259 1; 8: 551 -/6, 552 -/4, w8 m/4, 560 3/4, w4 m/4, 410 1/3, Seamanship 1/2, "
     "113 kin, 266 1; 9: 387 2/3, 402 1/3, 399 1/3, 395 1/2, 102 kin, 270 1, lang kin/4, its "
     "script 1, lang kin/3; 10: 381 1/4, 410 1/3, 393 2/3, 413 2/3, 420 1/3, 414 1/2, instrument "
     "1/2, 396 1/2, 124 kin, 267 1; 11,17,18,20,21,22,23: 381 1/4, 410 1/3, 393 2/3, 413 2/3, 420 "
     "1/3, 414 1/2, instrument 1/2, 396 1/2; 12: 381 1/4, 410 1/3, 393 2/3, 413 2/3, 420 1/3, 414 "
     "1/2, 56 1/2, 396 1/2; 13: 381 1/-, 410 1/-, 392 -/4, 3 -/3, 393 2/3, 551 -/6, 399 -/3, 413 "
     "2/4, 390 -/3, 420 1/3, 414 1/-, instrument 1/-, 396 1/2, Seamanship -/2; 14: 380 1/4, 387 "
     "2/-, 408 1/-, 414 1/-, 392 -/4, 3 -/3, 393 -/3, 396 1/2, 420 -/2, 413 -/3, 417 -/2, wv "
     "-/m+1; 15: 381 1/-, 410 1/-, 392 -/4, 3 -/3, 393 2/3, 390 -/2, 408 -/3, 413 2/3, 420 1/3, "
     "414 1/-, instrument 1/-, 396 1/3, 403 -/2; 16: 381 1/-, 410 1/-, 392 -/4, 3 -/3, 393 2/3, "
     "413 2/3, 420 1/-, 414 1/-, instrument 1/-, 396 1/3, 417 -/2; 19: 551 -/6, 552 -/4, w8 m/3, "
     "560 3/4, w4 m/4, 410 1/3, Seamanship 1/2}"},
    {77,
     "554 1/4, T3=554/1, wc, wc, wc, wc, wc, wc, 53 -/4, 395 1/2, instrument 1/2, 408 1/2, 3 2/3, "
     "399 1, script 1"},
    {78,
     "554 1/4, T3=554/1, wc, wc, wc, wc, wc, wc, 53 -/4, 395 1/3, instrument 1/2, 408 1/2, 3 2/3, "
     "399 1, script 1, 352 2/4, 420 1/3"},
    {79,
     "554 1/4, T3=554/1, wc, wc, wc, wc, wc, wc, 53 -/4, 395 1/3, instrument 1/2, 408 1/2, 3 2/3, "
     "399 1, script 1"},
    {82, "554 1/-, 53 -/4, 392 -/3, T3=554/1, wc, wc, wc, wc, wc, wc, 408 1/2, script 1"},
    {83, "417 1/4, wv, wv, wv, 8 -/4, 413 2/4, 393 2/4, 420 1/3, 397 1/2, 391 1/2"},
    {84,
     "560 3/4, T5=560/1, 573 4/5, T7=573/1 (step 33: /2), wv, 417 1/4, 413 2/4, 393 2/4, 420 1/3, "
     "397 1/2"},
    {85, "399 -/1, 54 -/4, 53 -/4, 560 -/4"},
    {86, "399 -/1, if Sex = 2 {54 -/4}, if Sex = 1 {552 -/4}, 53 -/4, 560 -/4"},
    {150, "d100{1-69: 357 1/4; 70-100: 358 1/4}, 417 1/3, 413 2/3, 393 2/3, 420 1/2"},
    {151, "386 3/5, 396 1/2, 404 1/2"},
    {152, "386 3/5, 396 1/2, 561 3/4, 579 3/4"},
    {153, "386 3/5, 396 1/2"},
    {154, "386 3/5, 396 1/2, Seamanship 1/3, 390 2/3, 420 1/3"},
    {156, "582 3/4, T8=582/1, wv, wv, 53 -/4, 395 1/2, 408 1/2"},
    {157, "395 1/2, 573 4/5, T7=573/1, 587 1/2, T10=587/1, wv, 53 -/4, 552 -/4, 408 1/2"},
    {158, "wv, wv, wv, 53 -/4, 72 -/4, 71 -/3, 408 1/2, 395 1/2"},
    {159, "417 1/4, wv+, wv+, wv+, 8 -/4, 413 2/3, 393 2/3, 397 1/2, 391 1/2"},
    {160,
     "554 1/2, T3=554/1, 413 2/3, wv+, wv+, wv+, 393 2/3, script 1, 384 1/4, 387 2/3, 420 1/2, 417 "
     "1/4"},
    {161, "415 1/4, 397 1/2"},
    {162, "413 2/3, 393 2/3"},
    {163, "360 1/4, 413 2/3, 393 1/3"},
    {164, "383 1/4, 421 1/2, 403 1/3"},
    {165, "561 3/4, 53 -/4, 71 -/3, 396 1/2, 407 1/2"},
    {166, "72 -/4, 53 -/4, 71 -/4"},
    {167, "72 -/4, 53 -/4, 71 -/3"},
    {168, "53 -/4, 369 1/4, 420 1/2, 396 1/2"},
    {169, "415 1/4, 397 1/3, 398 1/2"},
    {170, "397 1/4, 415 1/2, 421 1/3"},
    {171, "415 1/4, 353 1"},
    {172, "415 1/4"},
    {173,
     "392 1/4, 73 -/4, 71 -/3, instrument 1/4, instrument 1/3, instrument 1/3, 421 1/3, script 1"},
    {176, "392 1/4, 73 -/5, 71 -/3, instrument 1/3, script 1"},
    {177, "382 1/4, 396 1/2, 353 1"},
    {178, "573 4/5, T7=573/1, 560 3/4, T5=560/1, 8 -/4, 52 -/5, 53 -/4, 400 1/3, 1 1/2, wv+, wv+"},
    {179, "560 3/4, T5=560/1, 8 -/4, 52 -/5, 53 -/4, 400 1/4, 1 1/2, wv+, wv+"},
    {180, "53 -/4, 72 -/4, 71 -/3, Acting 1/3, wv+, wv+"},
    {181, "53 -/4, wv+, wv+, 398 1/3, 387 2/4, 403 1/2, script 1"},
    {182, "53 -/4, 72 -/4, 71 -/3, Acting 1/3, wv+, wv+, 402 1/2, script 1"},
    {183, "53 -/4, 72 -/4, 71 -/3, 398 1/3, wv+, wv+"},
    {184, "53 -/4, wv+, wv+, 387 2/4, 398 1/3, 403 1/2, script 1"},
    {185, "8 -/4, 52 -/5, 53 -/4, 400 1/2, wv+, wv+"},
    {186, "52 -/5, 53 -/4, 72 -/4, 71 -/3, wv+, wv+"},
    {187, "8 -/4, 52 -/5, 53 -/4, 560 3/4, T5=560/1, wv+, wv+"},
    {188, "8 -/4, 52 -/5, 53 -/4, 5 1/4, 560 3/4, T5=560/1, wv+, wv+"},
    {189, "8 -/4, 52 -/5, 53 -/4, 598 2/3, T13=598/1, 560 3/4, T5=560/1, wv+, 417 1/3"},
    {190, "53 -/4, 72 -/4, 71 -/3, wv+, wv+, wv+, wv+"},
    {191,
     "53 -/4, 72 -/4, 71 -/3, 552 -/4, T1=552/1 (step 33 only), 560 3/4, T5=560/1, 573 4/5, "
     "T7=573/1, wv+, wv+"},
    {192, "8 -/4, 52 -/5, 53 -/4, farm 1/3, farm 1/2, wv+, wv+"},
    {193, "52 -/5, 53 -/4, 72 -/4, 71 -/3, 413 2/3, wv+, wv+, wv+, Seamanship 1/2"},
    {194, "52 -/5, 53 -/4, 72 -/4, 71 -/3, 5 1/4, 560 3/4, T5=560/1, wv+, wv+"},
    {195, "52 -/5, 53 -/4, 72 -/4, 71 -/3, 5 1/3, Acting 1/3, 560 3/4, T5=560/1, wv+, wv+"},
    {196, "53 -/4, 72 -/4, 71 -/3, wv+, wv+"},
    {197, "53 -/4, 72 -/4, 71 -/3, lang kin, 587 1/2, T10=587/1, wv+, wv+"},
    {198, "53 -/4, wv+, wv+, wv+, wv+, 393 2/3, 413 2/3"},
    {199, "53 -/4, 603 3/4, T13=603/1, 554 1/2, T3=554/1, wv+, wv+, wv+, 393 2/3, 413 2/3"},
    {200, "wv+, wv+, wv+, Seamanship 1/4, 2 -/5, 420 1/2, 390 2/3, 409 1/2, 412 1/2"},
    {201, "401 1/4, 383 1/3, 389 1/4, 402 1/2, script 1"},
    {202, "72 -/5, 53 -/4, 402 1/2, wv+, lang kin, script 1"},
    {203, "wv+, 405 1/4, 398 1/3, 393 2/3, 413 2/3"},
    {204, "383 1/4, 416 1/2, 421 1/3, 403 1/2, 397 1/2"},
    {205, "408 1/5, 396 1/3, 353 1/3, script 1"},
    {206, "Seamanship 1/4, 420 1/2, 409 1/2, 412 1/2"},
    {207, "415 1/4, 412 1/3"},
    {208, "383 1/4, 412 1/3, 421 1/3, 416 1/2, 403 1/2"},
    {209, "Acting 1/4, 71 -/4, 53 -/4"},
    {210, "1 1/4, 2 -/5, 3 2/3, 4 -/5"},
    {211, "3 2/4, 1 1/2, 4 -/5"},
    {212, "400 1/4, 1 1/4, 5 1/3"},
    {213, "353 1/2, 570 3/4"},
    {214, "381 1/3, 414 1/3, 53 -/4, 71 -/3, 72 -/4, Acting 1/2"},
    {215, "1 1/3, 10 -/5, 5 1/3"},
    {216, "562 3/5, 10 -/5, 578 3/4"},
    {217, "387 2/4, 385 1/3, 353 1, 421 1/3"},
    {218, "2 -/5, 1 1/4, 4 -/5"},
    {219, "392 1/4, 71 -/4, Acting 1/3, 73 -/4"},
    {220, "552 -/4, Acting 1/2"},
    {221, "Acting 1/3, 71 -/4"},
    {222, "554 1/4, T3=554/1, wv+, wv+, wv+, wv+, 393 2/3, 413 2/3, 395 1/2, 408 1/2"},
    {223, "554 1/4, T3=554/1, wv+, wv+, wv+, 393 2/3, 413 2/3, 395 1/2, 417 1/3, 408 1/2"},
    {224, "53 -/4, 72 -/4, 71 -/3, 402 1/3, script 1, 395 1/2, 399 1/2, 408 1/2"},
    {225, "53 -/4, 72 -/4, 71 -/3, 594 2/3, 591 3/4, 558 3/4, 568 3/4, 560 3/4, 395 1/2, 408 1/2"},
    {226, "wv+, wv+, wv+, wv+, 558 3/4, 413 2/3, 395 1/2, 408 1/2, Seamanship 1/4"},
    {228, "wv+, wv+, wv+, wv+, w4, 393 2/3, 413 2/3, 395 1/2, 408 1/2"},
    {229, "wv+, wv+, wv+, wv+, wv+, 393 2/3, 413 2/3, 395 1/2, 408 1/2"},
    {230, "wv+, wv+, wv+, wv+, w4, Seamanship 1/4, 390 2/3, 420 1/2, 409 1/2, 412 1/2, 408 1/2"},
};

// Codes that repeat the row of another code.
const std::pair<int, int> kRepeatedRows[] = {
    {31, 26},  {80, 79},  {81, 78},  {155, 150}, {174, 173}, {175, 173}, {227, 225}, {250, 20},
    {251, 9},  {252, 11}, {253, 12}, {254, 15},  {255, 22},  {256, 23},  {257, 27},  {258, 28},
    {259, 30}, {260, 32}, {261, 38}, {262, 39},  {263, 40},  {264, 41},  {265, 42},  {266, 45},
    {267, 47}, {268, 48}, {269, 51}, {270, 52},  {271, 54},  {272, 55},  {273, 56},  {274, 57},
    {275, 58}, {276, 59}, {277, 61}, {278, 62},  {279, 63},  {280, 64},  {281, 65},  {282, 67},
    {283, 68}, {284, 69}, {285, 75}, {286, 83},  {287, 84},  {288, 85},  {289, 86},
};

// The codes each step has a row for.
struct TCodeRange {
  // Both bounds are inclusive, as InRanges compares with >= and <=.
  int First, Last;
};
// Codes with a row in the Parent step (index 0). Code 85, for example, lies only in the own list
// (21..86), so OccupationSkillRow(85, Parent) is null. kHighestCode reads the Last of the final
// entry in each list, so each list must end with its highest range.
constexpr TCodeRange kParentStepCodes[] = {{1, 16}, {18, 84}, {150, 165}, {168, 230}, {250, 287}};
constexpr TCodeRange kOwnStepCodes[] = {{1, 16}, {18, 19}, {21, 86}, {150, 230}, {251, 289}};

// Tests whether a code lies in any inclusive range of the step's list. Parent uses
// kParentStepCodes and every other step uses kOwnStepCodes; code 20, for example, is true for
// Parent and false for Own.
bool InRanges(int code, TOccStep step) {
  auto has = [code](const auto& ranges) {
    for (const TCodeRange& r : ranges)
      if (code >= r.First && code <= r.Last) return true;
    return false;
  };
  return step == TOccStep::Parent ? has(kParentStepCodes) : has(kOwnStepCodes);
}

// ---- Parser ----------------------------------------------------------------

enum class TTok { End, Int, Ident, Punct };

// Value is set only for Int tokens; Text holds the token's characters for every kind but End.
struct TToken {
  TTok Kind = TTok::End;
  std::string Text;
  int Value = 0;
};

// Recursive-descent parser with one token of lookahead in tok_; the constructor reads the first
// token. text_ is a reference, so the string must outlive the parser, which ParseOccupationActions
// ensures by using the parser only inside its own call.
class TOccParser {
 public:
  explicit TOccParser(const std::string& text) : text_(text) { Next(); }

  // Demands that the actions use up the whole text, so a stray "}" or ";" at the top level fails
  // here and does not end the row early.
  TOccActions ParseRow() {
    TOccActions actions = ParseActions();
    if (tok_.Kind != TTok::End) Fail("unexpected '" + tok_.Text + "'");
    return actions;
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
  TToken tok_;

  // pos_ has already moved past the current token, so the reported position is the end of the
  // token in error, not its start.
  [[noreturn]] void Fail(const std::string& why) const {
    throw TOccTableError("occupation skill row \"" + text_ + "\" at " + std::to_string(pos_) +
                         ": " + why);
  }

  // Skips only space characters; a tab or newline would become a one-character Punct token and
  // make the parse fail. A digit run is an Int, a letter followed by letters or digits is one
  // Ident (so "T13", "w4" and "d100" are single words), "!=" and ".." are two-character Punct, and
  // any other character is a one-character Punct.
  void Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    tok_ = TToken{};
    if (pos_ >= text_.size()) return;
    const char ch = text_[pos_];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      std::size_t start = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      tok_.Kind = TTok::Int;
      tok_.Text = text_.substr(start, pos_ - start);
      // At most four digits keeps std::stoi inside int; ExpectInt checks the real range later.
      if (tok_.Text.size() > 4) Fail("number too long");
      tok_.Value = std::stoi(tok_.Text);
      return;
    }
    if (std::isalpha(static_cast<unsigned char>(ch))) {
      std::size_t start = pos_;
      while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      tok_.Kind = TTok::Ident;
      tok_.Text = text_.substr(start, pos_ - start);
      return;
    }
    tok_.Kind = TTok::Punct;
    // "1..10" lexes as Int 1, Punct "..", Int 10, because the digit run stops at the first dot.
    if (text_.compare(pos_, 2, "!=") == 0 || text_.compare(pos_, 2, "..") == 0) {
      tok_.Text = text_.substr(pos_, 2);
      pos_ += 2;
      return;
    }
    tok_.Text = std::string(1, ch);
    ++pos_;
  }

  bool IsPunct(const char* p) const { return tok_.Kind == TTok::Punct && tok_.Text == p; }
  bool IsIdent(const char* w) const { return tok_.Kind == TTok::Ident && tok_.Text == w; }
  // The tokens that may follow a finished action: the end of the row, "," between actions, ";"
  // between arms, and "}" closing a block.
  bool AtActionEnd() const {
    return tok_.Kind == TTok::End || IsPunct(",") || IsPunct(";") || IsPunct("}");
  }

  void Expect(const char* p) {
    if (!IsPunct(p)) Fail(std::string("expected '") + p + "'");
    Next();
  }
  void ExpectWord(const char* w) {
    if (!IsIdent(w)) Fail(std::string("expected ") + w);
    Next();
  }
  // Both bounds are inclusive; the token is consumed only when it passes both checks.
  int ExpectInt(int lo, int hi) {
    if (tok_.Kind != TTok::Int) Fail("expected a number");
    int v = tok_.Value;
    if (v < lo || v > hi) Fail("number out of range");
    Next();
    return v;
  }

  // Reads one or more numbers joined by the separator ("," for lists, "+" for table skills). The
  // uint16_t cast cannot lose a value because every caller's hi is at most 800.
  std::vector<uint16_t> IntList(const char* separator, int lo, int hi) {
    std::vector<uint16_t> list;
    list.push_back(static_cast<uint16_t>(ExpectInt(lo, hi)));
    while (IsPunct(separator)) {
      Next();
      list.push_back(static_cast<uint16_t>(ExpectInt(lo, hi)));
    }
    return list;
  }

  // At least one action is required, so an empty block "{}" fails in ParseAction with "expected an
  // action".
  TOccActions ParseActions() {
    TOccActions actions;
    actions.push_back(ParseAction());
    while (IsPunct(",")) {
      Next();
      actions.push_back(ParseAction());
    }
    return actions;
  }

  // "-" gives None (the step does not take the action), a digit 1..9 gives Fixed, "kin" Kin,
  // "mult" SkillMult, "m" Weapon and "m+1" WeaponPlus1. Any other number after "m+" fails.
  TOccMult ParseMult() {
    TOccMult m;
    if (IsPunct("-")) {
      Next();
      m.Kind = TOccMultKind::None;
    } else if (tok_.Kind == TTok::Int) {
      m.Kind = TOccMultKind::Fixed;
      m.Value = static_cast<uint8_t>(ExpectInt(1, 9));
    } else if (IsIdent("kin")) {
      Next();
      m.Kind = TOccMultKind::Kin;
    } else if (IsIdent("mult")) {
      Next();
      m.Kind = TOccMultKind::SkillMult;
    } else if (IsIdent("m")) {
      Next();
      m.Kind = TOccMultKind::Weapon;
      if (IsPunct("+")) {
        Next();
        ExpectInt(1, 1);
        m.Kind = TOccMultKind::WeaponPlus1;
      }
    } else {
      Fail("expected a multiplier");
    }
    return m;
  }

  // "a/b" or a single value for both steps.
  void ParseMults(TOccAction& a) {
    // The first value goes to index 0 and the second to index 1. "386 3" stores Fixed 3 in both,
    // and "53 -/4" stores None in index 0 and Fixed 4 in index 1.
    a.Mult[0] = ParseMult();
    if (IsPunct("/")) {
      Next();
      a.Mult[1] = ParseMult();
    } else {
      a.Mult[1] = a.Mult[0];
    }
    // Rejects trailing text such as "386 3 4", so it is not misread as the start of a new action.
    if (!AtActionEnd()) Fail("unexpected '" + tok_.Text + "' after the multipliers");
  }

  // Arms of one of / by: "keys: actions; keys: actions".
  std::vector<TOccArm> ParseKeyedArms(int lo, int hi) {
    std::vector<TOccArm> arms;
    Expect("{");
    for (;;) {
      TOccArm arm;
      arm.Keys = IntList(",", lo, hi);
      Expect(":");
      arm.Actions = ParseActions();
      arms.push_back(std::move(arm));
      if (IsPunct(";")) {
        Next();
        continue;
      }
      Expect("}");
      return arms;
    }
  }

  TOccAction ParseAction() {
    TOccAction a;
    if (tok_.Kind == TTok::Int) {
      a.Kind = TOccActionKind::Skill;
      // A plain number is a skill opened at the multipliers that follow, e.g. "420 1/2".
      a.Skill = static_cast<uint16_t>(ExpectInt(1, 800));
      ParseMults(a);
      return a;
    }
    if (tok_.Kind != TTok::Ident) Fail("expected an action");
    const std::string word = tok_.Text;
    Next();
    if (word == "Acting" || word == "Seamanship" || word == "farm" || word == "animal" ||
        word == "instrument" || word == "script" || word == "lang") {
      // Acting and Seamanship store no skill here; Do picks the skill number from the character's
      // edition at run time.
      a.Kind = word == "Acting"       ? TOccActionKind::Acting
               : word == "Seamanship" ? TOccActionKind::Seamanship
               : word == "farm"       ? TOccActionKind::Farm
               : word == "animal"     ? TOccActionKind::Animal
               : word == "instrument" ? TOccActionKind::Instrument
               : word == "script"     ? TOccActionKind::Script
                                      : TOccActionKind::Lang;
      ParseMults(a);
      return a;
    }
    if (word == "any" || word == "its") {
      // "any" and "its" must be followed by the word "script".
      ExpectWord("script");
      a.Kind = word == "any" ? TOccActionKind::AnyScript : TOccActionKind::ItsScript;
      ParseMults(a);
      return a;
    }
    // wc and wv roll a class at run time, with wv using the vetoed roll; w4, w6 and w8 fix the
    // class to the digit. "+" is read only for wc and wv. After a fixed class it reaches
    // ParseMults and fails as "expected a multiplier".
    if (word == "wc" || word == "wv" || word == "w4" || word == "w6" || word == "w8") {
      a.Kind = TOccActionKind::WeaponPick;
      a.Vetoed = word == "wv";
      if (word[1] != 'c' && word[1] != 'v') a.FixedClass = static_cast<uint8_t>(word[1] - '0');
      if (a.FixedClass == 0 && IsPunct("+")) {
        Next();
        a.Plus = true;
      }
      // A bare pick with no multipliers opens at m in index 0 and m+1 in index 1, so "wc" means
      // "wc m/m+1".
      if (AtActionEnd()) {
        a.Mult[0] = {TOccMultKind::Weapon, 0};
        a.Mult[1] = {TOccMultKind::WeaponPlus1, 0};
      } else {
        ParseMults(a);
      }
      return a;
    }
    // A table entry "T<k>=s+s/n": class k 1..13, one to five skills in 552..750, and a count 0..5
    // for both steps. "(step 33: /2)" gives index 1 its own count, so "T7=573/1 (step 33: /2)"
    // yields Count {1, 2}. "(step N only)" clears InStep for the other step, so "(step 33 only)"
    // clears index 0.
    if (word.size() > 1 && word[0] == 'T' &&
        std::all_of(word.begin() + 1, word.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      a.Kind = TOccActionKind::Table;
      int k = std::stoi(word.substr(1));
      if (k < 1 || k > 13) Fail("weapon class out of range");
      a.WeaponClass = static_cast<uint8_t>(k);
      Expect("=");
      a.Skills = IntList("+", 552, 750);
      if (a.Skills.size() > 5) Fail("more than five weapon skills");
      Expect("/");
      a.Count[0] = a.Count[1] = static_cast<uint16_t>(ExpectInt(0, 5));
      if (IsPunct("(")) {
        Next();
        ExpectWord("step");
        int step = ExpectInt(32, 33);
        if (IsPunct(":")) {
          if (step != 33) Fail("a count of its own only for step 33");
          Next();
          Expect("/");
          a.Count[1] = static_cast<uint16_t>(ExpectInt(0, 5));
        } else {
          ExpectWord("only");
          a.InStep[step == 32 ? 1 : 0] = false;
        }
        Expect(")");
      }
      return a;
    }
    // Bands must start at 1, follow each other with no gap and end at 100. In "1-50; 51-80;
    // 81-100" next runs 1, 51, 81, 101. A band starting at 52 after 1-50 fails the Low check, and
    // ending at 90 fails the final check.
    if (word == "d100") {
      a.Kind = TOccActionKind::D100;
      Expect("{");
      int next = 1;
      for (;;) {
        TOccArm arm;
        arm.Low = static_cast<uint16_t>(ExpectInt(next, 100));
        if (arm.Low != next) Fail("d100 bands must follow each other");
        Expect("-");
        arm.High = static_cast<uint16_t>(ExpectInt(arm.Low, 100));
        next = arm.High + 1;
        Expect(":");
        arm.Actions = ParseActions();
        a.Arms.push_back(std::move(arm));
        if (IsPunct(";")) {
          Next();
          continue;
        }
        Expect("}");
        break;
      }
      if (next != 101) Fail("d100 bands must end at 100");
      return a;
    }
    // Culture, Deity and Sex name their conditions; anything else must be "<skill> known". The
    // single block goes into Arms[0], which Do reads as the body.
    if (word == "if") {
      a.Kind = TOccActionKind::If;
      if (IsIdent("Culture")) {
        Next();
        Expect("!=");
        a.Condition = TOccCondition::CultureIsNot;
        a.A = static_cast<uint16_t>(ExpectInt(0, 255));
      } else if (IsIdent("Deity")) {
        Next();
        a.Condition = TOccCondition::DeityBetween;
        a.A = static_cast<uint16_t>(ExpectInt(0, 255));
        Expect("..");
        a.B = static_cast<uint16_t>(ExpectInt(a.A, 255));
      } else if (IsIdent("Sex")) {
        Next();
        Expect("=");
        a.Condition = TOccCondition::SexIs;
        a.A = static_cast<uint16_t>(ExpectInt(0, 255));
      } else {
        a.Condition = TOccCondition::SkillKnown;
        a.A = static_cast<uint16_t>(ExpectInt(1, 800));
        ExpectWord("known");
      }
      Expect("{");
      TOccArm arm;
      arm.Actions = ParseActions();
      a.Arms.push_back(std::move(arm));
      Expect("}");
      return a;
    }
    // The candidate list takes skill numbers 1..800. "one of" needs keyed arms after ":" and runs
    // the arm whose key is drawn; "three of" takes multipliers, e.g. "mult/3", for the three
    // skills it opens.
    if (word == "one" || word == "three") {
      ExpectWord("of");
      Expect("{");
      a.List = IntList(",", 1, 800);
      Expect("}");
      if (a.List.size() > 256) Fail("candidate list too long");
      if (word == "one") {
        a.Kind = TOccActionKind::OneOf;
        Expect(":");
        a.Arms = ParseKeyedArms(1, 800);
      } else {
        a.Kind = TOccActionKind::ThreeOf;
        ParseMults(a);
      }
      return a;
    }
    // Keys 0..255 are matched against the character's deity or convocation at run time.
    if (word == "by") {
      a.Kind = TOccActionKind::By;
      if (IsIdent("convocation")) {
        a.Selector = TOccSelector::Convocation;
      } else if (IsIdent("Deity")) {
        a.Selector = TOccSelector::Deity;
      } else {
        Fail("expected convocation or Deity");
      }
      Next();
      a.Arms = ParseKeyedArms(0, 255);
      return a;
    }
    // Fail never returns, so no value is needed after it.
    Fail("unknown action '" + word + "'");
  }
};

// Rows holds the parsed actions once per written code. RowOfCode points into the std::map nodes,
// whose addresses stay fixed, so the pointers remain valid for the life of the static table.
struct TParsedTable {
  std::map<int, TOccActions> Rows;  // by the code of the written row
  // Per step, the row of each code 0..kHighestCode (null: none), so that a
  // generation finds its two rows without a search.
  static constexpr int kHighestCode =
      std::max(kParentStepCodes[std::size(kParentStepCodes) - 1].Last,
               kOwnStepCodes[std::size(kOwnStepCodes) - 1].Last);
  // Index 0 and 1 are the two steps. Each vector has kHighestCode + 1 entries (290, from max(287,
  // 289)), so a code can index it directly.
  std::array<std::vector<const TOccActions*>, 2> RowOfCode;
};

// Built once as a function-local static. It parses every written row, then for each step and each
// code from 0 to 289 follows OccupationSkillRowSource and keeps the row only if the code is in
// that step's ranges. Code 31 maps to 26 and lies in both step ranges, so both steps share row 26.
// Code 250 maps to 20 but is outside the own ranges (251..289), so only the parent step gets it.
// Code 0 maps to 0, which has no row, so both steps stay null.
const TParsedTable& ParsedTable() {
  static const TParsedTable table = [] {
    TParsedTable t;
    for (const TOccRowText& r : kOccupationSkillRows)
      t.Rows.emplace(r.Code, ParseOccupationActions(r.Text));
    for (TOccStep step : {TOccStep::Parent, TOccStep::Own}) {
      auto& rowOf = t.RowOfCode[static_cast<int>(step)];
      rowOf.assign(TParsedTable::kHighestCode + 1, nullptr);
      for (int code = 0; code <= TParsedTable::kHighestCode; ++code) {
        auto it = t.Rows.find(OccupationSkillRowSource(code));
        if (InRanges(code, step) && it != t.Rows.end()) rowOf[code] = &it->second;
      }
    }
    return t;
  }();
  return table;
}

// The rows are parsed when the program starts, so that no generation (the
// first one included) waits for them.
[[maybe_unused]] const TParsedTable& gParsedAtStart = ParsedTable();

}  // namespace

// Table actions follow their InStep flags. D100, If, OneOf and By are taken in every step, and the
// actions inside them decide for themselves. Every other kind, ThreeOf and WeaponPick included, is
// skipped when this step's multiplier is "-".
bool TOccAction::TakenIn(TOccStep step) const {
  const int k = static_cast<int>(step);
  switch (Kind) {
    case TOccActionKind::Table: return InStep[k];
    case TOccActionKind::D100:
    case TOccActionKind::If:
    case TOccActionKind::OneOf:
    case TOccActionKind::By: return true;
    default: return Mult[k].Kind != TOccMultKind::None;
  }
}

// The parser keeps a reference to text, which stays valid because the parser is used only inside
// this call.
TOccActions ParseOccupationActions(const std::string& text) {
  TOccParser parser(text);
  return parser.ParseRow();
}

// Checks the repeat list first, then the written codes, with linear scans. 80 gives 79, 26 gives
// 26, and an unknown code gives 0, which no written row uses.
int OccupationSkillRowSource(int code) {
  for (const auto& [from, to] : kRepeatedRows)
    if (from == code) return to;
  for (const TOccRowText& r : kOccupationSkillRows)
    if (r.Code == code) return code;
  return 0;
}

// Codes outside 0..289 return null before indexing. Inside that range the lookup is a direct index
// and returns null for any code the step has no row for.
const TOccActions* OccupationSkillRow(int code, TOccStep step) {
  if (code < 0 || code > TParsedTable::kHighestCode) return nullptr;
  return ParsedTable().RowOfCode[static_cast<int>(step)][code];
}

// Lists every written code and every repeating code, sorted. No duplicates are removed.
std::vector<int> OccupationSkillCodes() {
  std::vector<int> codes;
  for (const TOccRowText& r : kOccupationSkillRows) codes.push_back(r.Code);
  for (const auto& [from, to] : kRepeatedRows) codes.push_back(from);
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Returns text only for written rows. A repeating code such as 31 returns an empty string, not the
// text of row 26.
std::string OccupationSkillRowText(int code) {
  for (const TOccRowText& r : kOccupationSkillRows)
    if (r.Code == code) return r.Text;
  return "";
}

// ---- Interpreter -------------------------------------------------------------

namespace {

// Performs one step's row for one character. k_ selects the step's multipliers, weapon table and
// taken flags in TGenerationState. lastLanguage_ lives as long as the run, so a "lang" also serves
// an "its script" inside a nested arm of the same row, as in "lang kin, its script 1".
class TOccRun {
 public:
  TOccRun(TGenerationState& s, TOccStep step) : s_(s), c_(s.c), k_(static_cast<int>(step)) {}

  void Run(const TOccActions& actions) {
    for (const TOccAction& a : actions) Do(a);
  }

 private:
  TGenerationState& s_;
  // Bound to s.c; all character reads and skill openings go through this reference.
  TCharacterRecord& c_;
  // Step index 0 or 1, taken from TOccStep; it indexes Mult, Count, InStep and the per-step state
  // arrays.
  int k_;
  uint16_t lastLanguage_ = 0;  // the language of the last "lang" of this step

  // This step's weapon table. Table actions add entries to it and weapon picks roll from it, so a
  // "T" entry affects only picks that come after it in the same step.
  TWeaponPickTable& Table() { return s_.WeaponPickTable[k_]; }

  // Opens a skill (0: nothing drawn) at the multiplier of this step.
  void Open(int skill, const TOccMult& m) {
    if (skill == 0) return;
    uint8_t oml = 0;
    switch (m.Kind) {
      case TOccMultKind::None: return;
      case TOccMultKind::Fixed: oml = m.Value; break;
      case TOccMultKind::Kin:
        oml = static_cast<uint8_t>(LanguageKinship(FindNativeLanguage(c_), skill));
        break;
      case TOccMultKind::SkillMult: oml = SkillMultiplier(skill, c_); break;
      case TOccMultKind::Weapon: oml = WeaponSkillMultiplier(skill, 1); break;
      case TOccMultKind::WeaponPlus1:
        oml = checked_narrow<uint8_t>(WeaponSkillMultiplier(skill, 1) + 1, "weapon multiplier");
        break;
    }
    OpenSkill(skill, oml, c_);
  }

  // Returns the first arm whose key list holds key, or null when none does, in which case the
  // caller runs nothing. For a deity of 17, row 76 finds the arm keyed "11,17,18,20,21,22,23".
  const TOccArm* ArmWithKey(const TOccAction& a, int key) const {
    for (const TOccArm& arm : a.Arms)
      for (uint16_t k : arm.Keys)
        if (k == key) return &arm;
    return nullptr;
  }

  // SkillKnown means the skill's SkillBase is nonzero, and DeityBetween is inclusive at both ends.
  // A condition value outside the four cases returns false.
  bool Holds(const TOccAction& a) const {
    switch (a.Condition) {
      case TOccCondition::CultureIsNot: return c_.Culture != a.A;
      case TOccCondition::SkillKnown: return c_.Skill(a.A).SkillBase != 0;
      case TOccCondition::DeityBetween: return c_.Deity >= a.A && c_.Deity <= a.B;
      case TOccCondition::SexIs: return c_.Sex == a.A;
    }
    return false;
  }

  // A pick for wc or wv with no "+" in step index 0 rolls with forCharacter false. A fixed class
  // skips the class roll. A class roll of 0 means nothing is left to pick, so no skill is rolled
  // or opened.
  void WeaponPick(const TOccAction& a) {
    // Step 33 always picks for the character; step 32 only for "+" and the
    // fixed classes.
    const bool forCharacter = k_ == 1 || a.Plus || a.FixedClass != 0;
    uint8_t weaponClass = a.FixedClass;
    if (weaponClass == 0) {
      weaponClass = a.Vetoed ? RollWeaponClassVetoed(Table(), c_, forCharacter, 0)
                             : RollWeaponClass(Table(), c_, forCharacter, 0);
      if (weaponClass == 0) return;  // no class left
    }
    uint16_t skill = RollWeaponSkill(weaponClass, Table(), c_, forCharacter);
    Open(skill, a.Mult[k_]);
  }

  // Skill, Acting and Seamanship skip the TakenIn check because Open already returns on None. An
  // edition other than 1 or 2 yields skill 0, which Open ignores.
  void Do(const TOccAction& a) {
    const TOccMult& m = a.Mult[k_];
    switch (a.Kind) {
      case TOccActionKind::Skill: Open(a.Skill, m); return;
      case TOccActionKind::Acting:
        Open(c_.Edition == 1 ? 351 : c_.Edition == 2 ? 51 : 0, m);
        return;
      case TOccActionKind::Seamanship:
        Open(c_.Edition == 1 ? 6 : c_.Edition == 2 ? 411 : 0, m);
        return;
      default: break;
    }
    // Every kind below is skipped as a whole when the step does not take it, so a "-" farm or lang
    // rolls nothing and marks no flags.
    if (!a.TakenIn(static_cast<TOccStep>(k_))) return;
    switch (a.Kind) {
      case TOccActionKind::Farm: {
        // Farm and Animal share this step's TakenSkillFlags; Instrument has its own flags.
        uint16_t skill = RollFarmAnimalSkill(c_, s_.TakenSkillFlags[k_]);
        Open(skill, m);
        return;
      }
      case TOccActionKind::Animal: {
        uint16_t skill = RollAnimalcraftSkill(c_, s_.TakenSkillFlags[k_]);
        Open(skill, m);
        return;
      }
      case TOccActionKind::Instrument: {
        uint16_t skill = RollInstrumentSkill(c_, s_.TakenInstrumentFlags[k_]);
        Open(skill, m);
        return;
      }
      case TOccActionKind::Script: {
        uint16_t skill = RollNativeScript(c_);
        Open(skill, m);
        return;
      }
      case TOccActionKind::AnyScript: {
        uint16_t skill = RollScript(c_);
        Open(skill, m);
        return;
      }
      // Remembered before opening, so a following "its script" uses this language. If the roll
      // returns 0, "its script" does nothing.
      case TOccActionKind::Lang: {
        lastLanguage_ = RollLanguage(c_);
        Open(lastLanguage_, m);
        return;
      }
      case TOccActionKind::ItsScript: {
        if (lastLanguage_ == 0) return;
        uint16_t skill = RollLanguageScript(lastLanguage_, c_);
        Open(skill, m);
        return;
      }
      case TOccActionKind::WeaponPick: WeaponPick(a); return;
      // Enters the listed skills for the class with this step's count; Count differs between steps
      // only when the row gave "(step 33: /n)".
      case TOccActionKind::Table:
        EnterWeaponPicks(Table(), a.WeaponClass, a.Skills, a.Count[k_]);
        return;
      // The roll is 1..100. Every matching arm runs, and because the parser keeps bands from
      // overlapping, exactly one does. With draw 62 the roll is 63, and row 2 runs its 51-80 band.
      case TOccActionKind::D100: {
        uint32_t draw = RandomBelow(100);
        const uint32_t roll = draw + 1;
        for (const TOccArm& arm : a.Arms)
          if (roll >= arm.Low && roll <= arm.High) Run(arm.Actions);
        return;
      }
      case TOccActionKind::If:
        if (Holds(a)) Run(a.Arms[0].Actions);
        return;
      // Loads the row's list into the shared candidate list and draws one code. The arm keyed by
      // that code runs; in row 7, drawing 419 runs its five "wc+" picks. A drawn code with no arm
      // does nothing.
      case TOccActionKind::OneOf: {
        SetCandidateList(a.List, s_.Candidates);
        uint16_t code = DrawCandidate(s_.Candidates);
        if (const TOccArm* arm = ArmWithKey(a, code)) Run(arm->Actions);
        return;
      }
      // Draws up to three different codes by swapping the chosen entry with the last and popping
      // it. A list shorter than three yields fewer picks. Each pick opens at this step's
      // multiplier, so "mult/3" uses SkillMultiplier in index 0 and Fixed 3 in index 1.
      case TOccActionKind::ThreeOf: {
        SetCandidateList(a.List, s_.Candidates);
        std::vector<uint16_t>& list = s_.Candidates;
        for (int i = 0; i < 3 && !list.empty(); ++i) {
          uint32_t index = RandomBelow(static_cast<uint32_t>(list.size()));
          const uint16_t code = list[index];
          list[index] = list.back();
          list.pop_back();
          Open(code, m);
        }
        return;
      }
      // Deity is the default key. Convocation uses ParentConvocation in step index 0 and
      // PrimaryConvocation in the other step.
      case TOccActionKind::By: {
        int value = c_.Deity;
        if (a.Selector == TOccSelector::Convocation)
          value = k_ == 0 ? c_.ParentConvocation : c_.PrimaryConvocation;
        if (const TOccArm* arm = ArmWithKey(a, value)) Run(arm->Actions);
        return;
      }
      default: return;
    }
  }
};

}  // namespace

// Parent uses ParentOccupation and every other step uses Occupation. A code with no row in that
// step does nothing. Each call creates a new TOccRun, so lastLanguage_ never carries over from one
// step to the next.
void RunOccupationSkillRow(TGenerationState& s, TOccStep step) {
  const int code = step == TOccStep::Parent ? s.c.ParentOccupation : s.c.Occupation;
  const TOccActions* row = OccupationSkillRow(code, step);
  if (!row) return;
  TOccRun run(s, step);
  run.Run(*row);
}
