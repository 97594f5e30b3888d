/*
 * Defines the resource identifier of the tests' main window.
 */
#pragma once

#define IDD_TEST_MAIN_WINDOW 301
