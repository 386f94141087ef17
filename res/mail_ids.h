#pragma once
// The mail checker's resources; the numbers are the ones the checker loads by number.
#define IDI_MAIL_FOUND 10
#define IDI_MAIL_EMPTY 20
#define IDI_MAIL_FAILED 30
#define IDI_MAIL_WAIT1 40
#define IDI_MAIL_WAIT2 50
#define IDI_MAIL_WAIT3 60
#define IDI_MAIL_WAIT4 70
#define IDI_MAIL_HAPPY 80
#define IDI_MAIL_SAD 90

#define IDS_MAIL_WAITING 201
#define IDS_MAIL_BAD_SERVER 205
#define IDS_MAIL_BAD_USER 207
#define IDS_MAIL_BAD_PASSWORD 209
#define IDS_MAIL_BAD_STAT 211
