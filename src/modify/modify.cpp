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
#include "config/file_safe.h"
#include "config/list_seam.h"
#include "config/objlist_walk.h"
#include "config/settings.h"
#include "config/store_param.h"
#include "config/wan_list.h"
#include "daemon/daemon.h"
#include "log/log.h"

namespace {

// Why a ranged value is refused, each in the framework's words.
enum class Refusal : uint8_t { QueryResponse, LastMemberInterval, LastMemberCount };
// The protocol whose object echoes a snooping switch.
enum class Protocol : uint8_t { Igmp, Mld };

// Identifiers whose handling goes beyond storing the value in its field.
enum class Rule : uint8_t {
  Text,          // a text that must not break the daemon's file
  Upstream,      // the upstream WAN list: a text, rebuilt, echoed back
  Ranged,        // an integer within a range
  Snooping,      // IGMP and MLD snooping are switched together
  GeneralQuery,  // asks the daemon for a general query and ends the request
};

// One row a rule: what it reads and nothing more. A row names its texts
// instead of pointing to them: a table without pointers needs no
// relocation when the library is loaded, and stays read-only.
struct ModifyRule {
  int16_t nId;
  Rule eRule;
  // Ranged: the range, and why a value outside it is refused.
  int32_t nMin{};
  int32_t nMax{};
  Refusal eWhy{};
  // Snooping: its own switch and the pair's, whose object echoes it.
  int32_t McastConfig::*pOwn{};
  int32_t McastConfig::*pPair{};
  Protocol ePair{};
};

constexpr const char* kBadText = "Invalid character in value !!";

// Spelt as the framework has always shown it (see the settings table).
const char* refusal_text(Refusal eWhy) {
  switch (eWhy) {
    case Refusal::QueryResponse:
      return "Query Responce interval is out of range !!";
    case Refusal::LastMemberInterval:
      return "Last Membership Query Interval is out of range !!";
    case Refusal::LastMemberCount:
      break;
  }
  return "Last Membership Query Count is out of range !!";
}

const char* object_of(Protocol eProtocol) {
  return eProtocol == Protocol::Mld ? tervane::kMldObject : tervane::kIgmpObject;
}

using namespace tervane;  // the identifiers, beside the settings table
using C = McastConfig;
using enum Refusal;

// Its type from std::to_array: GCC 12 puts a std::array whose type is
// deduced from its rows in writable data.
constexpr auto kRules = std::to_array<ModifyRule>({
    {.nId = kGrpEntriesId, .eRule = Rule::Text},
    {.nId = kUpstreamId, .eRule = Rule::Text},
    {.nId = kUpstreamWanId, .eRule = Rule::Upstream},
    {.nId = kDownstreamId, .eRule = Rule::Text},
    {kIgmpQueryRespIntervalId, Rule::Ranged, 1, 125, QueryResponse},
    {kIgmpLastMemQueryIntervalId, Rule::Ranged, 1, 3600, LastMemberInterval},
    {kIgmpLastMemQueryCountId, Rule::Ranged, 1, 10, LastMemberCount},
    {.nId = kIgmpSnoopingStatusId,
     .eRule = Rule::Snooping,
     .pOwn = &C::mcast_igmp_snooping_status,
     .pPair = &C::mcast_mld_snooping_status,
     .ePair = Protocol::Mld},
    {kMldQueryRespIntervalId, Rule::Ranged, 1, 125, QueryResponse},
    {kMldLastMemQueryIntervalId, Rule::Ranged, 1, 3600, LastMemberInterval},
    {kMldLastMemQueryCountId, Rule::Ranged, 1, 10, LastMemberCount},
    {.nId = kMldSnoopingStatusId,
     .eRule = Rule::Snooping,
     .pOwn = &C::mcast_mld_snooping_status,
     .pPair = &C::mcast_igmp_snooping_status,
     .ePair = Protocol::Igmp},
    {.nId = kGeneralQueryId, .eRule = Rule::GeneralQuery},
});

// Every rule but the general query's refines a setting; a snooping rule's
// own field is its setting's.
constexpr bool every_rule_has_its_setting() {
  return std::ranges::all_of(kRules, [](const ModifyRule& xRule) {
    const bool bSetting = std::ranges::any_of(kSettings, [&](const Setting& xRow) {
      return xRow.nId == xRule.nId && (xRule.eRule != Rule::Snooping || xRule.pOwn == xRow.pNumber);
    });
    return bSetting != (xRule.eRule == Rule::GeneralQuery);
  });
}
static_assert(every_rule_has_its_setting(), "a rule refines its setting, or is the general query");
static_assert(tervane::unique_by(kRules, &ModifyRule::nId), "one rule per identifier");

enum class Step : uint8_t { Next, GeneralQuery, AddFailed, Rejected };

bool breaks_file(const char* pcValue) {
  const size_t unLen = tervane::text_len(pcValue, TERVANE_VALUE_SIZE);
  return tervane::file_safe_len(pcValue, unLen) != unLen;
}

Step reject(McastErrInfo* pxErr, const char* pcMessage, const ParamList* pxParam) {
  tervane::copy_text(pxErr->sErrMsg, pcMessage, sizeof(pxErr->sErrMsg));
  tervane::copy_text(pxErr->sParamName, pxParam->sParamName, sizeof(pxErr->sParamName));
  pxErr->nErrCode = SL_STATUS_OUT_OF_RANGE;
  return Step::Rejected;
}

struct Walk {
  SlRequest* pxReq;
  McastConfig* pxCfg;
  McastErrInfo* pxErr;
};

Step store_text(const Walk& xWalk, int16_t nId, const ParamList* pxParam) {
  if (breaks_file(pxParam->sParamValue)) {
    return reject(xWalk.pxErr, kBadText, pxParam);
  }
  tervane::store_param(xWalk.pxCfg, nId, pxParam->sParamValue);
  return Step::Next;
}

// Stores the other protocol's switch as well and echoes it in its object.
Step switch_snooping(const Walk& xWalk, const ModifyRule& xRule, const ObjList* pxObj,
                     const char* pcValue) {
  const int32_t nValue = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
  xWalk.pxCfg->*(xRule.pOwn) = nValue;
  xWalk.pxCfg->*(xRule.pPair) = nValue;
  ObjList* pxOther = tervane::add_object(xWalk.pxReq->pxObjList, object_of(xRule.ePair), 0);
  if (pxOther == nullptr) {
    MCAST_CRITICAL("HELP_OBJECT_SET failed for " FMT_NAME "\n", pxObj->sObjName);
    return Step::AddFailed;
  }
  tervane::add_param(pxOther, "SnoopingStatus", pcValue);
  return Step::Next;
}

Step apply_rule(const Walk& xWalk, const ModifyRule& xRule, ObjList* pxObj,
                const ParamList* pxParam) {
  const char* pcValue = pxParam->sParamValue;
  switch (xRule.eRule) {
    case Rule::Text:
      return store_text(xWalk, xRule.nId, pxParam);
    case Rule::Upstream: {
      const Step eStep = store_text(xWalk, xRule.nId, pxParam);
      if (eStep == Step::Next) {
        tervane::drop_empty_entries(xWalk.pxCfg->mcast_upstream_wan);
        tervane::drop_empty_entries(xWalk.pxCfg->mcast_upstream);
        tervane::add_param(pxObj, "UpStreamIntrf", pcValue);
      }
      return eStep;
    }
    case Rule::Ranged: {
      const int32_t nValue = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
      if (nValue < xRule.nMin || nValue > xRule.nMax) {
        return reject(xWalk.pxErr, refusal_text(xRule.eWhy), pxParam);
      }
      tervane::store_param(xWalk.pxCfg, xRule.nId, pcValue);
      return Step::Next;
    }
    case Rule::Snooping:
      return switch_snooping(xWalk, xRule, pxObj, pcValue);
    case Rule::GeneralQuery:
      break;
  }
  MCAST_DEBUG("MCAST >> DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_GENERATE received \n");
  sl_mcastSignalDaemon(SIGUSR1, nullptr);
  return Step::GeneralQuery;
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
    sl_mcastSetErrorResp(pxReq, &xErr);
    nStatus = xErr.nErrCode;
  }
  pxReq->nStatus = nStatus;
  return nStatus;
}
