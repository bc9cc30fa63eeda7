#pragma once
// The export worker frmSave (frm_save.h) and the print dialog frmPrint (print_dialog.h),
// as the shell drives them.
#include "output/frm_save.h"
#include "output/print_dialog.h"
