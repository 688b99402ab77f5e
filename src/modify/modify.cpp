// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Modify: lays the request's values over the stored settings, tests the
// ranged ones, then writes the daemon's file and restarts the daemon; or
// answers with error objects.
#define TERVANE_LOG_NAME "sl_mcast_modify"

#include "modify/modify.h"

#include <signal.h>

#include <algorithm>
#include <array>

#include "base/lookup.h"
#include "base/text.h"
#include "config/db_load.h"
#include "config/list_seam.h"
#include "config/objlist_walk.h"
#include "config/settings.h"
#include "config/store_param.h"
#include "config/wan_list.h"
#include "daemon/daemon.h"
#include "log/log.h"
#include "platform/platform.h"

namespace {

// Identifiers whose handling goes beyond storing the value in its field.
enum class Action : uint8_t {
  Text,          // a text that must not break the daemon's file
  Upstream,      // the upstream WAN list: a text, rebuilt, echoed back
  Ranged,        // an integer within [nMin, nMax]
  Snooping,      // IGMP and MLD snooping are switched together
  GeneralQuery,  // asks the daemon for a general query and ends the request
};

struct ModifyRule {
  int16_t nId;
  Action eAction;
  int32_t nMin;
  int32_t nMax;
  const char* pcMessage;        // why a value is refused
  int32_t McastConfig::*pPair;  // Snooping: the other protocol's switch
  const char* pcOtherObject;    // Snooping: the object that echoes it
};

constexpr const char* kBadText = "Invalid character in value !!";
// Spelt as the framework has always shown it (see the settings table).
constexpr const char* kRespRange = "Query Responce interval is out of range !!";
constexpr const char* kIntervalRange = "Last Membership Query Interval is out of range !!";
constexpr const char* kCountRange = "Last Membership Query Count is out of range !!";

constexpr ModifyRule text(int16_t nId) {
  return {nId, Action::Text, 0, 0, kBadText, nullptr, nullptr};
}
constexpr ModifyRule ranged(int16_t nId, int32_t nMin, int32_t nMax, const char* pcMessage) {
  return {nId, Action::Ranged, nMin, nMax, pcMessage, nullptr, nullptr};
}
constexpr ModifyRule snooping(int16_t nId, int32_t McastConfig::*pPair, const char* pcObject) {
  return {nId, Action::Snooping, 0, 0, nullptr, pPair, pcObject};
}
constexpr ModifyRule upstream(int16_t nId) {
  return {nId, Action::Upstream, 0, 0, kBadText, nullptr, nullptr};
}
constexpr ModifyRule general_query(int16_t nId) {
  return {nId, Action::GeneralQuery, 0, 0, nullptr, nullptr, nullptr};
}

using namespace tervane;  // the identifiers, beside the settings table

constexpr std::array kRules = {
    text(kGrpEntriesId),
    text(kUpstreamId),
    upstream(kUpstreamWanId),
    text(kDownstreamId),
    ranged(kIgmpQueryRespIntervalId, 1, 125, kRespRange),
    ranged(kIgmpLastMemQueryIntervalId, 1, 3600, kIntervalRange),
    ranged(kIgmpLastMemQueryCountId, 1, 10, kCountRange),
    snooping(kIgmpSnoopingStatusId, &McastConfig::mcast_mld_snooping_status, kMldObject),
    ranged(kMldQueryRespIntervalId, 1, 125, kRespRange),
    ranged(kMldLastMemQueryIntervalId, 1, 3600, kIntervalRange),
    ranged(kMldLastMemQueryCountId, 1, 10, kCountRange),
    snooping(kMldSnoopingStatusId, &McastConfig::mcast_igmp_snooping_status, kIgmpObject),
    general_query(kGeneralQueryId),
};

constexpr bool every_rule_has_a_setting() {
  return std::ranges::all_of(kRules, [](const ModifyRule& xRule) {
    return xRule.nId == kGeneralQueryId || std::ranges::any_of(kSettings, [&](const Setting& xRow) {
             return xRow.nId == xRule.nId;
           });
  });
}
static_assert(every_rule_has_a_setting(), "a rule's identifier is a setting or the general query");
static_assert(tervane::unique_by(kRules, &ModifyRule::nId), "one rule per identifier");

enum class Step : uint8_t { Next, GeneralQuery, AddFailed, Rejected };

bool breaks_file(const char* pcValue) {
  const size_t unLen = tervane::text_len(pcValue, TERVANE_VALUE_SIZE);
  return tervane::file_safe_len(pcValue, unLen) != unLen;
}

Step reject(McastErrInfo* pxErr, const char* pcMessage, const ParamList* pxParam) {
  tervane::copy_text(pxErr->sErrMsg, pcMessage, sizeof(pxErr->sErrMsg));
  tervane::copy_text(pxErr->sParamName, pxParam->sParamName, sizeof(pxParam->sParamName));
  pxErr->nErrCode = SL_STATUS_OUT_OF_RANGE;
  return Step::Rejected;
}

struct Walk {
  SlRequest* pxReq;
  McastConfig* pxCfg;
  McastErrInfo* pxErr;
};

// Stores the other protocol's switch as well and echoes it in its object.
Step switch_snooping(const Walk& xWalk, const ModifyRule& xRule, const ObjList* pxObj,
                     const char* pcValue) {
  tervane::store_param(xWalk.pxCfg, xRule.nId, pcValue);
  xWalk.pxCfg->*(xRule.pPair) = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
  ObjList* pxOther =
      help_addObjList(xWalk.pxReq->pxObjList, xRule.pcOtherObject, 0, 0, HELP_OBJ_LIST_ARG, 0);
  if (pxOther == nullptr) {
    MCAST_CRITICAL("HELP_OBJECT_SET failed for " FMT_NAME "\n", pxObj->sObjName);
    return Step::AddFailed;
  }
  tervane::add_param(pxOther, "SnoopingStatus", pcValue);
  return Step::Next;
}

Step apply_rule(const Walk& xWalk, const ModifyRule& xRule, ObjList* pxObj,
                const ParamList* pxParam) {
  McastConfig* pxCfg = xWalk.pxCfg;
  const char* pcValue = pxParam->sParamValue;
  switch (xRule.eAction) {
    case Action::Text:
    case Action::Upstream:
      if (breaks_file(pcValue)) {
        return reject(xWalk.pxErr, xRule.pcMessage, pxParam);
      }
      tervane::store_param(pxCfg, xRule.nId, pcValue);
      if (xRule.eAction == Action::Upstream) {
        tervane::drop_empty_entries(pxCfg->mcast_upstream_wan);
        tervane::drop_empty_entries(pxCfg->mcast_upstream);
        tervane::add_param(pxObj, "UpStreamIntrf", pcValue);
      }
      return Step::Next;
    case Action::Ranged: {
      const int32_t nValue = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
      if (nValue < xRule.nMin || nValue > xRule.nMax) {
        return reject(xWalk.pxErr, xRule.pcMessage, pxParam);
      }
      tervane::store_param(pxCfg, xRule.nId, pcValue);
      return Step::Next;
    }
    case Action::Snooping:
      return switch_snooping(xWalk, xRule, pxObj, pcValue);
    case Action::GeneralQuery:
      MCAST_DEBUG("MCAST >> DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_GENERATE received \n");
      sl_mcastSignalDaemon(SIGUSR1, nullptr);
      return Step::GeneralQuery;
  }
  return Step::Next;
}

Step walk_request(const Walk& xWalk) {
  for (ObjList* pxObj : tervane::objects(xWalk.pxReq->pxObjList)) {
    for (ParamList* pxParam : tervane::params(pxObj)) {
      MCAST_INFO("MCAST >> MODIFY function :%d\n", pxParam->nParamId);
      const ModifyRule* pxRule = tervane::find_by(kRules, &ModifyRule::nId, pxParam->nParamId);
      if (pxRule != nullptr) {
        const Step eStep = apply_rule(xWalk, *pxRule, pxObj, pxParam);
        if (eStep != Step::Next) {
          return eStep;
        }
      } else if (!tervane::store_param(xWalk.pxCfg, pxParam->nParamId, pxParam->sParamValue)) {
        MCAST_INFO("Invalid Object Received at tervane SL:" FMT_NAME, pxObj->sObjName);
      }
    }
  }
  return Step::Next;
}

// The status of a walked request: the file written and the daemon
// restarted, or the walk's own end.
int32_t finish_walk(Step eStep, McastConfig& xCfg) {
  switch (eStep) {
    case Step::Next:
      MCAST_DEBUG("MCAST >> Updating the /tmp/mcast.conf \n");
      // A file that was not written must not be reported as applied.
      if (sl_mcastSetParamToConf(&xCfg) != SL_STATUS_OK) {
        return SL_STATUS_FAIL;
      }
      sl_mcastSignalDaemon(SIGINT, &xCfg);
      return SL_STATUS_OK;
    case Step::GeneralQuery:
      return SL_STATUS_OK;
    case Step::AddFailed:
      return SL_STATUS_ADD_OBJ_FAILED;
    case Step::Rejected:
      break;
  }
  return SL_STATUS_OUT_OF_RANGE;
}

}  // namespace

extern "C" int32_t sl_mcast_modify(SlRequest* pxReq) noexcept {
  McastErrInfo xErr = {};
  MCAST_INFO("MCAST >> MODIFY function\n");
  McastConfig xCfg = {};
  int32_t nStatus = SL_STATUS_OK;
  if (sl_mcastGetConfigFromDB(&xCfg) != 0) {
    MCAST_ERROR("GET Objlist from DB failed for Obj: %s\n", tervane::kMcastObject);
    xErr.nErrCode = SL_STATUS_DB_LOAD_FAILED;
  } else {
    nStatus = finish_walk(walk_request({pxReq, &xCfg, &xErr}), xCfg);
  }
  if (xErr.nErrCode != SL_STATUS_OK) {
    // The status is the error code whatever the response's build gave: the
    // request's list is kept whole or replaced whole either way.
    (void)sl_mcastSetErrorResp(pxReq, &xErr);
    nStatus = xErr.nErrCode;
  }
  pxReq->nStatus = nStatus;
  return nStatus;
}
